#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Tests of silinder-cli as a user runs it. usage: cli_test.py SILINDER_CLI DATA_DIR

A Windows build is run under the program named by SILINDER_EMULATOR (Wine)."""
import csv
import io
import json
import math
import os
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

CLI = ""
DATA = ""
EMULATOR = os.environ.get("SILINDER_EMULATOR", "")


def tempfile_unnamed(folder):
    """Whether the file system of `folder` makes files without a name (O_TMPFILE)."""
    if not hasattr(os, "O_TMPFILE"):
        return False
    try:
        os.close(os.open(folder, os.O_TMPFILE | os.O_WRONLY, 0o600))
        return True
    except OSError:
        return False
# What only a POSIX build of the program can be asked: FIFOs, devices, terminals, address-space limits.
posix_only = unittest.skipIf(EMULATOR, "a POSIX system's files and terminals")
INPUTS = ["h", "d1", "t", "nbar", "dbar", "fy", "fc"]
DESIGN_INPUTS = ["N", "nbar2", "dbar2", "d2", "rotation", "convention", "ties", "dtie", "cover_min", "rho_min", "lu", "k",
                 "beta_dns", "ei", "transverse", "pc_n", "pc_d", "pc_area", "pc_pcd", "fpu", "fpy", "Ep", "sigma_ce",
                 "fse", "fpj", "loss", "fr", "n_ratio", "pc_class"]
CSV_RESULTS = ["Mn", "kondisi", "c", "Cc", "y0", "trials", "Pn", "eps_t", "class", "phi", "phiMn", "phiPn_max",
               "Mn_min", "phiMn_min", "rotation_min", "warnings", "cases", "governing_case", "ratio", "verdict", "Mcr",
               "Mdec", "N_allow", "status", "error"]
RESULT_KEYS = ["Mn", "kondisi", "c", "Cc", "y0", "trials", "n_layer", "layers", "Pn", "eps_t", "class", "phi", "phiMn",
               "phiPn_max", "Mn_min", "phiMn_min", "rotation_min", "warnings", "governing_case", "ratio", "verdict",
               "cases", "Mcr", "Mdec", "N_allow", "prestress", "P0", "Pn_max", "Pt", "checks", "detailing", "bars",
               "status", "error"]
KEYS = INPUTS + DESIGN_INPUTS + RESULT_KEYS


def cli():
    """The command that starts the program."""
    return [EMULATOR, CLI] if EMULATOR else [CLI]


def sanitized():
    """The sanitizers reserve terabytes of address space: no limit can be set on them; nor on Wine."""
    if EMULATOR:
        return True
    out = subprocess.run(["ldd", CLI], capture_output=True, text=True, check=False).stdout
    return "libasan" in out or "libtsan" in out


def capture(command, **kwargs):
    """Runs the program to its end and takes its outputs. Wine's helper processes inherit the
    outputs and hold a pipe open for seconds after the program ends: under it, files take them.
    The program never ends with a failing status without saying why on standard error, while
    Wine, busy, has failed to start it now and then (status 1, nothing written, its own messages
    silenced by WINEDEBUG), or cut it off as its server ended (Wine's own "wine client error"):
    such a run is tried again, twice at most."""
    if not EMULATOR:
        return subprocess.run(command, capture_output=True, check=False, **kwargs)
    for attempt in range(3):
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            res = subprocess.run(command, stdout=out, stderr=err, check=False, **kwargs)
            out.seek(0)
            err.seek(0)
            done = subprocess.CompletedProcess(command, res.returncode, out.read(), err.read())
        cut_off = b"wine client error:" in done.stderr
        flaked = done.returncode != 0 and (cut_off or not (done.stdout or done.stderr))
        if not flaked or attempt == 2:
            return done
        print(f"wine: {command[1:2]} ended with status {done.returncode} and "
              f"{'was cut off' if cut_off else 'no output'}; again", file=sys.stderr)


def can_draw():
    """Whether this build draws: one without the drawings refuses --pdf before it reads --help."""
    return run("--pdf", "unused.pdf", "--help").returncode == 0


def run(*args, stdin=None, cwd=None, env=None, memory=None):
    if memory and sanitized():
        memory = None

    def limit():
        resource.setrlimit(resource.RLIMIT_AS, (memory, memory))
    data = stdin.encode() if isinstance(stdin, str) else stdin
    return capture([*cli(), *args], input=data, cwd=cwd, env=env, timeout=120,
                   preexec_fn=limit if memory else None)


# The sheet's font draws these letters joined, and pdftotext gives the joined letter.
LIGATURES = {"\ufb00": "ff", "\ufb01": "fi", "\ufb02": "fl", "\ufb03": "ffi", "\ufb04": "ffl"}


def unjoined(text):
    return "".join(LIGATURES.get(c, c) for c in text)


def csv_rows(out, delimiter=","):
    return list(csv.reader(io.StringIO(out.decode(), newline=""), delimiter=delimiter))


def comma_locale():
    out = subprocess.run(["locale", "-a"], capture_output=True, text=True, check=False).stdout.lower()
    return "de_DE.UTF-8" if "de_de.utf8" in out else None


class Csv(unittest.TestCase):
    def assert_same_results(self, got, want):
        """The same bytes; for a Windows build the same text but for numbers within 1e-12 of each other,
        relatively, since its C runtime's sines and arc tangents differ from glibc's in the last bits."""
        if not EMULATOR:
            self.assertEqual(got, want)
            return
        got_rows, want_rows = csv_rows(got), csv_rows(want)
        self.assertEqual([len(r) for r in got_rows], [len(r) for r in want_rows])
        for g_row, w_row in zip(got_rows, want_rows):
            for g, w in zip(g_row, w_row):
                if g != w:
                    self.assertLessEqual(abs(float(g) - float(w)), 1e-12 * max(abs(float(g)), abs(float(w))),
                                         (g_row, w_row))

    def test_golden_file(self):
        res = run("--csv", os.path.join(DATA, "piers.csv"))
        with open(os.path.join(DATA, "piers.expected.csv"), "rb") as f:
            self.assert_same_results(res.stdout, f.read())
        self.assertEqual(res.returncode, 1)  # one row fails
        self.assertEqual(res.stderr.decode().splitlines(), [
            "silinder-cli: row 4: h is 0: the outer diameter must be greater than 0",
        ])

    def test_columns_in_any_order_give_the_same_results(self):
        a = run("--csv", stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n400,50,80,20,40,700,20\n")
        b = run("--csv", stdin="fc,fy,dbar,nbar,t,d1,h\n30,400,19,12,120,60,500\n20,700,40,20,80,50,400\n")
        self.assertEqual(a.returncode, 0)
        results = lambda out: [line.split(",")[7:] for line in out.decode().splitlines()]
        self.assertEqual(results(a.stdout), results(b.stdout))

    def test_standard_input_and_dash(self):
        text = "h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n"
        self.assertEqual(run("--csv", stdin=text).stdout, run("--csv", "-", stdin=text).stdout)

    def test_numbers_in_any_decimal_form_give_the_same_results(self):
        plain = run("--csv", stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n")
        odd = run("--csv", stdin='h,d1,t,nbar,dbar,fy,fc\n" 500 ",6e1, 120\t,12,19.0,4E2,+30\n')
        self.assertEqual(odd.returncode, 0, odd.stderr)
        self.assertEqual(plain.stdout.split(b"\n")[1].split(b",")[7:], odd.stdout.split(b"\n")[1].split(b",")[7:])

    def test_a_cell_is_a_number_or_the_row_is_an_error(self):
        header = "id,h,d1,t,nbar,dbar,fy,fc\n"
        cases = [("500,60,120,12,19,400,", "row 2, fc: the cell is empty"),
                 ("500,60,120,12,19,400,abc", 'row 2, fc: "abc" is not a number'),
                 ("500,60,120mm,12,19,400,30", 'row 2, t: "120mm" is not a number'),
                 ("#25,60,120,12,19,400,30", 'row 2, h: "#25" is not a number'),
                 ('500,"62,5",120,12,19,400,30',
                  'row 2, d1: "62,5" is not a number (the decimal separator is the period)'),
                 ('"1,500",60,120,12,19,400,30',
                  'row 2, h: "1,500" is not a number (the decimal separator is the period)'),
                 ("500,60,1 20,12,19,400,30", 'row 2, t: "1 20" is not a number'),
                 ("500,60,120,12,19,inf,30", 'row 2, fy: "inf" is not a number'),
                 ("500,60,120,12,0x13,400,30", 'row 2, dbar: "0x13" is not a number')]
        for row, message in cases:
            with self.subTest(row=row):
                res = run("--csv", stdin=header + "P1," + row + "\nP2,500,60,120,12,19,400,30\n")
                self.assertEqual(res.returncode, 1)
                self.assertEqual(res.stderr.decode(), "silinder-cli: " + message + "\n")
                rows = csv_rows(res.stdout)
                self.assertEqual(rows[1][-2:], ["error", message])
                self.assertEqual(rows[2][-2], "ok")  # the other rows go on

    def test_separator_and_decimal_comma_from_the_header(self):
        plain = csv_rows(run("--csv", stdin="name,h,d1,t,nbar,dbar,fy,fc\nP,500,62.5,120,12,19,400,30\n").stdout)
        for sep in [";", "\t"]:
            with self.subTest(sep=repr(sep)):
                text = sep.join(["name", "h", "d1", "t", "nbar", "dbar", "fy", "fc"]) + "\n" + \
                    sep.join(["P", "500", "62,5", "120", "12", "19", "400", "30"]) + "\n"
                res = run("--csv", stdin=text)
                self.assertEqual(res.returncode, 0, res.stderr)
                lines = res.stdout.decode().splitlines()
                self.assertEqual(lines[0].split(sep)[8:], CSV_RESULTS)
                self.assertEqual(lines[1].split(sep)[8:], plain[1][8:])

    def test_header_names_with_units_case_and_blanks(self):
        res = run("--csv", stdin="H (mm), d1 ,T,Nbar ,dbar [mm],fy (MPa),FC [MPa],note\n500,60,120,12,19,400,30,x\n")
        self.assertEqual(res.returncode, 0, res.stderr)
        self.assertEqual(csv_rows(res.stdout)[1][7:9], ["x", "242.04035390292225"])
        dup = run("--csv", stdin="h,H (mm),d1,t,nbar,dbar,fy,fc\n1,2,3,4,5,6,7,8\n")
        self.assertEqual(dup.returncode, 2)
        self.assertIn("the header names the column h twice", dup.stderr.decode())

    def test_a_row_wider_than_the_header_is_an_error(self):
        res = run("--csv", stdin="h,d1,t,nbar,dbar,fy,fc,note\n500,60,120,12,19,400,30,a,\n500,60,120,12,19,400,30,b\n")
        rows = csv_rows(res.stdout)
        self.assertEqual(res.returncode, 1)
        self.assertEqual(rows[1][:8] + rows[1][-2:],
                         ["500", "60", "120", "12", "19", "400", "30", "a", "error", "row 2 has 9 fields, the header 8"])
        self.assertEqual(len(rows[1]), len(rows[0]))  # the results stay under their names
        self.assertEqual(rows[2][-2], "ok")
        # A decimal comma in a comma-separated file is said to be the likely cause.
        res = run("--csv", stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,62,5\n")
        self.assertIn("row 2 has 8 fields, the header 7 (a decimal comma, such as 62,5, makes two cells of one "
                      "number in a comma-separated file", csv_rows(res.stdout)[1][-1])

    def test_a_quote_inside_a_field_is_an_ordinary_character(self):
        res = run("--csv", stdin='h,d1,t,nbar,dbar,fy,fc,note\n500,60,120,12,19,400,30,5" pipe\n'
                                 '400,50,80,20,40,700,20,"quoted, with ""quotes"""\n')
        rows = csv_rows(res.stdout)
        self.assertEqual(res.returncode, 0, res.stderr)
        self.assertEqual(len(rows), 3)
        self.assertEqual([r[7] for r in rows[1:]], ['5" pipe', 'quoted, with "quotes"'])

    def test_a_header_is_read_by_the_separator_it_is_split_by(self):
        """A quoted name of a semicolon header that ends in a comma: read by commas, the quote closing it would
        open one, and the header took the next rows into itself (found by the batch's fuzz target on design rows
        fed back). A quote that opens under the header's separator still carries a line end into the name."""
        res = run("--csv", stdin='name;h;d1;t;nbar;dbar;fy;fc;"note, x,"\nA;500;60;120;12;19;400;30;a\n'
                                 'B;500;60;120;12;19;400;30;"b"\nC;500;60;120;12;19;400;30;c\n')
        self.assertEqual(res.returncode, 0, res.stderr)
        rows = csv_rows(res.stdout, ";")
        self.assertEqual([r[0] for r in rows], ["name", "A", "B", "C"])
        self.assertEqual(rows[0][8], "note, x,")
        self.assertEqual({len(r) for r in rows}, {len(rows[0])})
        res = run("--csv", stdin='name;h;d1;t;nbar;dbar;fy;fc;"two\nlines"\nA;500;60;120;12;19;400;30;a\n')
        self.assertEqual(res.returncode, 0, res.stderr)
        rows = csv_rows(res.stdout, ";")
        self.assertEqual((rows[0][8], rows[1][0], rows[1][-2]), ("two\nlines", "A", "ok"))

    def test_line_ends_of_every_kind(self):
        want = run("--csv", stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n400,50,80,20,40,700,20\n")
        for end in ["\r", "\r\n"]:
            with self.subTest(end=repr(end)):
                text = end.join(["h,d1,t,nbar,dbar,fy,fc", "500,60,120,12,19,400,30", "400,50,80,20,40,700,20", ""])
                res = run("--csv", stdin=text)
                self.assertEqual(res.returncode, 0, res.stderr)
                self.assertEqual(res.stdout, want.stdout)

    def test_inputs_that_are_not_csv(self):
        with tempfile.TemporaryDirectory() as d:
            book = os.path.join(d, "piers.xlsx")
            with open(book, "wb") as f:
                f.write(b"PK\x03\x04\x14\x00\x06\x00" + b"\x00" * 100)
            cases = [(("--csv", book), book + ": this is a spreadsheet workbook, not CSV: save it as CSV first"),
                     ((book,), book + ": this is a spreadsheet workbook, not CSV: save it as CSV first"),
                     (("--csv", d), "cannot read " + d + ": Is a directory")]
            fifo = os.path.join(d, "pipe")
            if EMULATOR:
                cases += [(("--csv", "NUL"), "NUL is not a regular file (give - to read standard input)"),
                          (("NUL",), "NUL is not a regular file")]
            else:
                os.mkfifo(fifo)
                cases += [(("--csv", fifo), fifo + " is not a regular file (give - to read standard input)"),
                          (("--csv", "/dev/zero"), "/dev/zero is not a regular file (give - to read standard input)"),
                          (("/dev/zero",), "/dev/zero is not a regular file")]
            for args, message in cases:
                with self.subTest(args=args):
                    res = run(*args, memory=512 << 20)
                    self.assertEqual(res.returncode, 2)
                    self.assertEqual(res.stderr.decode(), "silinder-cli: " + message + "\n")
            if EMULATOR:
                return
            # A FIFO given as standard input is read.
            res = subprocess.run(f"printf 'h,d1,t,nbar,dbar,fy,fc\\n500,60,120,12,19,400,30\\n' > {fifo} & "
                                 f"{CLI} --csv - < {fifo}", shell=True, capture_output=True, timeout=60)
            self.assertEqual(res.returncode, 0, res.stderr)
            self.assertIn(b",ok,", res.stdout)

    def test_memory_is_bounded_for_any_input(self):
        header = b"h,d1,t,nbar,dbar,fy,fc\n"
        for filler in [b"7", b'7,"', b",", b'"']:
            with self.subTest(filler=filler):
                res = run("--csv", stdin=header + b"500,60,120,12,19,400,30\n" + filler * (3 << 20), memory=256 << 20)
                self.assertEqual(res.returncode, 1)
                self.assertIn(b"row 3 is longer than 1 MiB", res.stderr)
        long_row = header + b"500,60,120,12,19,400,30\n" + b"7" * (3 << 20) + b"\n500,60,120,12,19,400,30\n"
        res = run("--csv", stdin=long_row, memory=256 << 20)
        self.assertEqual(res.returncode, 1)
        self.assertEqual(res.stderr.decode(), "silinder-cli: row 3 is longer than 1 MiB; the rest of the input is not read\n")
        rows = csv_rows(res.stdout)
        self.assertEqual(len(rows), 3)
        self.assertEqual(rows[2][-2], "error")
        self.assertEqual(len(rows[2]), len(rows[0]))
        with open("/dev/zero", "rb") as zero:
            limit = None if sanitized() else \
                lambda: resource.setrlimit(resource.RLIMIT_AS, (256 << 20, 256 << 20))
            res = capture([*cli(), "--csv", "-"], stdin=zero, timeout=60, preexec_fn=limit)
        self.assertEqual(res.returncode, 2)
        self.assertIn(b"the header line is longer than 1 MiB", res.stderr)

    def test_json_keeps_the_carried_columns(self):
        res = run("--csv", "--json", stdin="pier,h,d1,t,nbar,dbar,fy,fc,note\nP1,500,60,120,12,19,400,30,12.5\nP2,1\n")
        a, b = [json.loads(line) for line in res.stdout.decode().splitlines()]
        self.assertEqual(list(a), INPUTS + DESIGN_INPUTS + ["pier", "note"] + RESULT_KEYS)
        self.assertEqual((a["pier"], a["note"]), ("P1", "12.5"))
        self.assertEqual((b["pier"], b["note"], b["status"]), ("P2", "", "error"))

    def test_rows_that_cannot_be_read(self):
        res = run("--csv", stdin='h,d1,t,nbar,dbar,fy,fc\n500,60,120\n\n500,60,120,12,19,400,30\n500,"60\n')
        rows = csv_rows(res.stdout)
        self.assertEqual(res.returncode, 1)
        self.assertEqual(len(rows), 4)
        self.assertEqual(rows[1][-2:], ["error", "row 2: no value for nbar"])
        self.assertEqual(rows[2][-2:], ["ok", ""])
        self.assertEqual(rows[3][-2:], ["error", "row 5: a quoted field is not closed"])

    def test_messages_with_commas_are_quoted(self):
        res = run("--csv", stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,300,12,19,400,30\n")
        self.assertTrue(res.stdout.decode().splitlines()[1].endswith(
            ",error,row 2: t is 300: the wall thickness must not exceed h/2 = 250"))

    def test_header_errors_are_usage_errors(self):
        for header, message in [("h,d1,t,nbar,dbar,fy", "the header has no column fc"),
                                ("h,d1,t,nbar,dbar,fy,fc,h", "the header names the column h twice")]:
            with self.subTest(header=header):
                res = run("--csv", stdin=header + "\n1,2,3,4,5,6,7\n")
                self.assertEqual(res.returncode, 2)
                self.assertIn(message, res.stderr.decode())
        self.assertEqual(run("--csv", stdin="").returncode, 2)

    def test_excel_byte_order_mark(self):
        res = run("--csv", stdin="\ufeffh,d1,t,nbar,dbar,fy,fc\r\n500,60,120,12,19,400,30\r\n")
        self.assertEqual(res.returncode, 0)
        self.assertTrue(res.stdout.startswith(b"h,d1,"))
        self.assertIn(b",ok,", res.stdout)

    def test_a_large_batch(self):
        rows = ["h,d1,t,nbar,dbar,fy,fc,id"]
        for i in range(100000):
            h = 300 + (i % 60) * 20
            d1, dbar = 40 + i % 4 * 10, (13, 16, 19, 22, 25, 29, 32)[i % 7]
            # A wall that holds its bars: a section whose bars reach into the hole is an error row.
            t = max(h * (0.15 + (i % 5) * 0.05), d1 + dbar)
            rows.append(f"{h},{d1},{t:g},{6 + i % 15},{dbar},{(240, 400, 420, 500)[i % 4]},{20 + i % 40},{i}")
        res = run("--csv", stdin="\n".join(rows) + "\n")
        self.assertEqual(res.returncode, 0, res.stderr[:500])
        lines = res.stdout.decode().splitlines()
        self.assertEqual(len(lines), 100001)
        self.assertTrue(all(line.endswith(",ok,") for line in lines[1:]))
        self.assertEqual([line.split(",")[7] for line in lines[1:4]], ["0", "1", "2"])


class Design(unittest.TestCase):
    HEADER = "pier,h,d1,t,nbar,dbar,fy,fc,N,nbar2,dbar2,d2,rotation,convention,ties\n"

    def rows(self, *lines, args=()):
        res = run("--csv", *args, stdin=self.HEADER + "".join(line + "\n" for line in lines))
        table = csv_rows(res.stdout)
        return res, [dict(zip(table[0], row)) for row in table[1:]]

    def test_design_columns_choose_the_engine(self):
        res, rows = self.rows("A,500,60,120,12,19,400,30,,,,,,,",
                              "B,500,60,120,12,19,400,30,1500,,,,,aci318-19,spiral",
                              "C,2400,75,400,60,32,420,35,20000,40,25,70,3,sni2847-2019,",
                              "D,500,60,120,60,19,400,30,,,,,,,")
        self.assertEqual(res.returncode, 0, res.stderr)
        a, b, c, d = rows
        self.assertEqual(a["trials"], "35")  # the window's solver, its bits
        self.assertEqual(a["Mn"], "242.04035390292225")
        # Under a code N is the factored load Pu: the point read is where phi Pn = Pu.
        self.assertEqual((b["trials"], b["N"], b["class"]), ("", "1500", "compression-controlled"))
        self.assertEqual((b["phi"], b["Pn"]), ("0.75", "2000"))
        self.assertAlmostEqual(float(b["phiMn"]), float(b["phi"]) * float(b["Mn"]), places=9)
        self.assertLessEqual(float(b["phiMn_min"]), float(b["phiMn"]) * (1 + 1e-12))
        self.assertEqual(c["class"], "transition")  # 20 MN on a 2.4 m pier
        self.assertTrue(0.65 < float(c["phi"]) < 0.9)
        self.assertAlmostEqual(float(c["phi"]) * float(c["Pn"]), 20000, places=6)
        self.assertEqual(d["trials"], "")  # 60 bars: beyond the window's limits
        self.assertIn("clear spacing of the outer ring", d["warnings"])

    def test_command_line_defaults_and_cells_that_override_them(self):
        res, rows = self.rows("A,500,60,120,12,19,400,30,,,,,,,", "B,500,60,120,12,19,400,30,0,,,,,silinder,",
                              args=("--N", "800", "--convention=aci318-19"))
        self.assertEqual(res.returncode, 0, res.stderr)
        # The first row takes --N 800 as its Pu; the second its own N 0 under the window's rules.
        self.assertAlmostEqual(float(rows[0]["phi"]) * float(rows[0]["Pn"]), 800, places=9)
        self.assertEqual(rows[1]["Pn"], "0")
        self.assertNotEqual(rows[0]["phi"], "")
        self.assertEqual(rows[1]["phi"], "")  # the window's rules carry no phi
        self.assertEqual(rows[1]["class"], "")

    def test_bad_design_input_is_an_error_row(self):
        cases = [("A,500,60,120,12,19,400,30,1e6,,,,,,",
                  "row 2: N = 1000000.000 kN is outside the axial range of the section: from -1360.938 kN "
                  "(pure tension) to 5013.982 kN (pure compression)"),
                 ("A,500,60,120,12,19,400,30,,-4,20,50,,,",
                  "row 2: nbar2 is -4: the inner ring needs a whole number of bars from 0 to 10000"),
                 ("A,500,60,250,12,19,400,30,,8,16,50,,,",
                  "row 2: nbar2 is 8: an inner ring needs a hole, and t = h/2 = 250 is a solid section"),
                 ("A,500,60,120,12,19,400,30,,,,,,aci,",
                  'row 2, convention: "aci" is not a convention (silinder, aci318-19, sni2847-2019)'),
                 ("A,500,60,120,12,19,400,30,,,,,,,hoops", 'row 2, ties: "hoops" is neither tied nor spiral'),
                 ("A,500,60,120,12,19,400,30,1.5kN,,,,,,", 'row 2, N: "1.5kN" is not a number'),
                 ('A,500,60,120,12,19,400,30,,,,,"2,5",,',
                  'row 2, rotation: "2,5" is not a number (the decimal separator is the period)')]
        for line, message in cases:
            with self.subTest(line=line):
                res, rows = self.rows(line)
                self.assertEqual(res.returncode, 1)
                self.assertEqual(rows[0]["status"], "error")
                self.assertEqual(rows[0]["error"], message)
        for args in [("--N", "abc"), ("--inner", "40,25"), ("--convention", "eurocode"), ("--ties", "x"), ("--N",)]:
            with self.subTest(args=args):
                res = run("--csv", *args, stdin=self.HEADER)
                self.assertEqual(res.returncode, 2)
                self.assertTrue(res.stderr.startswith(b"silinder-cli: "))

    def test_interaction_diagram(self):
        res = run("--csv", "--pm", "--convention", "aci318-19", "--ties", "spiral",
                  stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n600,50,300,8,22,420,35\n")
        self.assertEqual(res.returncode, 0, res.stderr)
        table = csv_rows(res.stdout)
        self.assertEqual(table[0], ["section", "point", "c", "eps_t", "Pn", "Mn", "phi", "phiPn", "phiMn"])
        for section in ["2", "3"]:
            rows = [r for r in table[1:] if r[0] == section]
            curve = [r for r in rows if r[1].isdigit()]
            named = {r[1]: r for r in rows if not r[1].isdigit()}
            self.assertGreaterEqual(len(curve), 60)
            pn = [float(r[4]) for r in curve]
            self.assertEqual(pn, sorted(pn, reverse=True))
            self.assertEqual(list(named), ["P0", "Pn,max", "fs=0", "fs=-0.5fy", "balanced", "tension-controlled",
                                           "pure bending", "pure tension"])
            self.assertAlmostEqual(float(named["Pn,max"][4]), 0.85 * float(named["P0"][4]), places=6)
            self.assertAlmostEqual(float(named["pure bending"][4]), 0, places=6)
            self.assertEqual(named["P0"][2], "")  # c is unbounded there
            # Under uniform strain the moment is nothing but rounding, and is written as 0.
            self.assertEqual((named["P0"][5], named["pure tension"][5]), ("0", "0"))
        named = run("--csv", "--pm", stdin="name,h,d1,t,nbar,dbar,fy,fc\nP-1,500,60,120,12,19,400,30\n,600,50,300,8,22,420,35\n")
        self.assertEqual({r[0] for r in csv_rows(named.stdout)[1:]}, {"P-1", "3"})  # a row without a name by number
        js = run("--csv", "--pm", "--json", stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n")
        obj = json.loads(js.stdout)
        self.assertEqual((obj["section"], obj["convention"]), ("2", "silinder"))
        self.assertGreaterEqual(len(obj["curve"]), 60)
        self.assertIsNone(obj["curve"][0]["phi"])  # nominal only
        pure = [p for p in obj["named"] if p["point"] == "pure bending"][0]
        # Under the window's rules the pure-bending point is the window's Mn.
        self.assertAlmostEqual(pure["Mn"], 242.04035390292225, places=6)

    def test_file_report_under_a_code(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "pier.txt")
            with open(path, "wb") as f:
                f.write(b"500,60,120,12,19\r\n400,30\r\n")
            res = run(path, "--N", "1500", "--convention", "aci318-19", "--ties", "spiral")
            self.assertEqual(res.returncode, 0, res.stderr)
            text = res.stdout.decode()
            for expected in ["convention aci318-19, spiral", "Mn", "class     compression-controlled",
                             "check     Pu = 1500.0 kN <= phiPn,max = 3141.1 kN (ACI 318-19 Table 22.4.2.1)",
                             "verdict   pass", "phiMn", "design moment at phi Pn = Pu", "P0", "weakest direction",
                             "depth (mm)  bars"]:
                self.assertIn(expected, text)


class DesignValues(unittest.TestCase):
    """Under a code N is the factored load Pu; a check that fails says so, with both numbers."""
    HEADER = "pier,h,d1,t,nbar,dbar,fy,fc,N,nbar2,dbar2,d2,rotation,convention,ties\n"

    def test_no_result_column_repeats_an_input_column(self):
        res = run("--csv", stdin=self.HEADER + "A,600,60,100,12,19,400,40,3000,,,,,aci318-19,\n")
        header = csv_rows(res.stdout)[0]
        self.assertEqual(len(header), len(set(header)), header)

    def test_a_failed_check_names_both_numbers_and_sets_the_exit_status(self):
        ok, fail = "A,600,60,100,12,19,400,40,3000,,,,,aci318-19,", "B,600,60,100,12,19,400,40,3500,,,,,aci318-19,"
        message = "row 3: Pu = 3500.0 kN > phiPn,max = 3424.7 kN (ACI 318-19 Table 22.4.2.1)"
        # Precast (ACI 318-19 Table 20.6.1.3.3): its bars lie 30.5 mm from the hole.
        precast = ("--cover-min", "30")
        res = run("--csv", *precast, stdin=self.HEADER + ok + "\n" + fail + "\n")
        self.assertEqual(res.returncode, 3, res.stderr)
        self.assertEqual(res.stderr.decode(), "silinder-cli: " + message + "\n")
        rows = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
        self.assertEqual(rows[0]["status"], "ok")
        self.assertAlmostEqual(float(rows[0]["phiMn"]), 265.54, delta=0.01)
        self.assertEqual((rows[1]["status"], rows[1]["error"], rows[1]["Mn"]), ("fail", message, ""))
        # An error outranks a failed check.
        both = run("--csv", *precast, stdin=self.HEADER + fail + "\nC,0,60,100,12,19,400,40,,,,,,,\n")
        self.assertEqual(both.returncode, 1)
        js = json.loads(run("--csv", *precast, "--json", stdin=self.HEADER + fail + "\n").stdout)
        self.assertEqual((js["status"], js["checks"][0]["ok"], js["checks"][0]["capacity"] > 3424), ("fail", False, True))

    def test_the_codes_detailing_limits_are_checks_of_the_verdict(self):
        """Under a code ρ over 8 % and a clear spacing under 25.2.3's fail the section, each with both
        numbers; so does ρ under 1 %; under silinder they stay warnings."""
        with tempfile.TemporaryDirectory() as d:
            for name, text in [("p.txt", "1000,60,150,40,40\n420,35\n"), ("q.txt", "1500,75,300,20,22\n420,35\n")]:
                with open(os.path.join(d, name), "w") as f:
                    f.write(text)
            res = run("p.txt", "--convention", "aci318-19", "--N", "5000", "--Mu", "1500", cwd=d)
            self.assertEqual(res.returncode, 3, res.stderr)
            self.assertEqual(res.stderr.decode(), "silinder-cli: p.txt: s,min = 60.0 mm > s of the outer ring = 29.0 mm "
                             "(ACI 318-19 25.2.3); rho = 12.55 % > rho,max = 8.00 % (ACI 318-19 10.6.1.1)\n")
            self.assertIn("  detailing rho = 12.55 % > rho,max = 8.00 % (ACI 318-19 10.6.1.1)\n", res.stdout.decode())
            self.assertIn("  verdict   FAIL", res.stdout.decode())
            low = run("q.txt", "--convention", "sni2847-2019", "--N", "5000", "--Mu", "1500", "--json", cwd=d)
            self.assertEqual(low.returncode, 3, low.stderr)
            obj = json.loads(low.stdout)
            self.assertEqual((obj["status"], obj["verdict"]), ("fail", "fail"))
            failed = [(c["check"], c["demand"], c["clause"]) for c in obj["detailing"] if not c["ok"]]
            self.assertEqual(len(failed), 1)
            self.assertEqual(failed[0][0], "rho,min <= rho")
            self.assertEqual(failed[0][2], "SNI 2847:2019 10.6.1.1")
            nominal = run("p.txt", "--json", cwd=d)
            self.assertEqual(nominal.returncode, 0, nominal.stderr)
            obj = json.loads(nominal.stdout)
            self.assertEqual(obj["detailing"], [])
            self.assertEqual([w["rule"] for w in obj["warnings"]], ["spacing", "ratio"])

    def test_json_echoes_every_design_input_used(self):
        res = run("--csv", "--json", "--ties", "spiral",
                  stdin=self.HEADER + "A,2400,75,400,60,32,420,35,20000,40,25,70,3,sni2847-2019,\n")
        obj = json.loads(res.stdout)
        self.assertEqual([obj[k] for k in DESIGN_INPUTS],
                         [20000, 40, 25, 70, 3, "sni2847-2019", "spiral", 0, 40, 0, 0, 1, 0.6, "a", "no",
                          0, 0, 0, 0, 1420, 1275, 200000, 0, 0, 0, 0, 0, 0, "none"])

    def test_kondisi_answers_only_the_windows_question(self):
        res = run("--csv", stdin=self.HEADER + "A,500,60,120,60,19,400,30,,,,,,,\n"
                  "B,500,60,120,12,19,400,30,300,,,,,,\nC,500,60,120,12,19,400,30,0,,,,,aci318-19,\n")
        rows = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
        self.assertEqual(rows[0]["kondisi"], "** Under - Reinforced Section **")  # N = 0, the window's rules
        self.assertEqual((rows[1]["kondisi"], rows[2]["kondisi"]), ("", ""))
        self.assertEqual(rows[2]["class"], "tension-controlled")

    def test_inputs_without_a_finite_result_are_error_rows(self):
        cases = [("A,500,60,120,0.5,19,400,30,,,,,,,",
                  "row 2: nbar is 0.5: the outer ring needs a whole number of bars from 1 to 10000"),
                 ("A,500,60,120,-5,19,400,30,,,,,,,",
                  "row 2: nbar is -5: the outer ring needs a whole number of bars from 1 to 10000"),
                 ("A,500,60,120,12,19,400,30,,3,1e200,60,,,",
                  "row 2: dbar2 is 1e+200: the inner ring's steel area is beyond the range of numbers"),
                 ("A,500,60,120,12,1e154,400,30,,,,,,,",
                  "row 2: dbar is 1e+154: the outer ring's steel area is beyond the range of numbers")]
        for line, message in cases:
            with self.subTest(line=line):
                res = run("--csv", "--json", stdin=self.HEADER + line + "\n")
                obj = json.loads(res.stdout)
                self.assertEqual((obj["status"], obj["error"], obj["Mn"]), ("error", message, None))
                self.assertEqual(res.returncode, 1)
        turned = json.loads(run("--csv", "--json", stdin=self.HEADER + "A,500,60,120,12,19,400,30,,,,,1e308,,\n").stdout)
        self.assertEqual(turned["status"], "ok")
        self.assertIsInstance(turned["Mn"], float)


class LoadCases(unittest.TestCase):
    """Every combination checked with its ratio and verdict; the exit status says whether all pass."""
    SECTIONS = ("name,fc,h,d1,t,nbar,dbar,fy,convention,lu\n"
                "P1,35,600,60,150,12,22,420,aci318-19,6000\n"
                "P2,35,1200,75,200,24,25,420,aci318-19,\n")
    PASSING = "section,case,Pu,Mux,Muy,M1\nP1,D,1500,80,40,\nP1,W,-200,100,100,\n3,D,8000,1500,0,\n"

    def files(self, d, loads):
        with open(os.path.join(d, "piers.csv"), "w") as f:
            f.write(self.SECTIONS)
        with open(os.path.join(d, "loads.csv"), "w") as f:
            f.write(loads)
        return os.path.join(d, "piers.csv"), os.path.join(d, "loads.csv"), os.path.join(d, "cases.csv")

    def table(self, path):
        with open(path, newline="") as f:
            rows = list(csv.reader(f))
        return [dict(zip(rows[0], r)) for r in rows[1:]]

    def test_a_section_of_many_cases_writes_its_table_as_it_goes(self):
        # Two sections of 12 000 cases each, between sections of a few: each
        # writes its rows of the table while it is checked (a megabyte at a
        # time, once the rows before it are out), and the table is the same
        # rows in the same order on one worker as on several.
        sections = "name,h,d1,t,nbar,dbar,fy,fc,convention\n" + "".join(
            f"P{i},1200,60,250,24,25,420,35,aci318-19\n" for i in range(5))
        counts = [3, 12000, 2, 12000, 4]
        lines = [f"P{s},C{i},{(i * 37) % 9000 - 1000},{(i * 11) % 2500},{(i * 7) % 900}\n"
                 for s, n in enumerate(counts) for i in range(n)]
        # The file lists the cases of the sections interleaved.
        lines.sort(key=lambda line: int(line.split(",")[1][1:]))
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "s.csv"), "w") as f:
                f.write(sections)
            with open(os.path.join(d, "l.csv"), "w") as f:
                f.write("section,case,Pu,Mux,Muy\n" + "".join(lines))
            tables, outputs = [], []
            for jobs in ("1", "4"):
                path = os.path.join(d, f"cases-{jobs}.csv")
                res = run("--csv", os.path.join(d, "s.csv"), "--loads", os.path.join(d, "l.csv"), "--cases", path,
                          "--jobs", jobs)
                self.assertIn(res.returncode, (0, 3), res.stderr)
                outputs.append(res.stdout)
                with open(path, "rb") as f:
                    tables.append(f.read())
            self.assertEqual(tables[0], tables[1])
            self.assertEqual(outputs[0], outputs[1])
            rows = self.table(os.path.join(d, "cases-4.csv"))
            self.assertEqual(len(rows), sum(counts))
            expected = [(f"P{s}", f"C{i}") for s, n in enumerate(counts) for i in range(n)]
            self.assertEqual([(r["section"], r["case"]) for r in rows], expected)
            sections_out = [dict(zip(csv_rows(outputs[1])[0], r)) for r in csv_rows(outputs[1])[1:]]
            self.assertEqual([int(r["cases"]) for r in sections_out], counts)
            # JSON keeps no more of them: a section's row lists every case, checked again as it is
            # written, the same on one worker as on several, as the table has them, the governing one marked.
            lines = []
            for jobs in ("1", "4"):
                res = run("--csv", os.path.join(d, "s.csv"), "--loads", os.path.join(d, "l.csv"), "--json",
                          "--jobs", jobs)
                self.assertIn(res.returncode, (0, 3), res.stderr)
                lines.append(res.stdout)
            self.assertEqual(lines[0], lines[1])
            objects = [json.loads(line) for line in lines[1].splitlines()]
            self.assertEqual([len(o["cases"]) for o in objects], counts)
            by_case = {(r["section"], r["case"]): r for r in rows}
            for o, section in zip(objects, [f"P{s}" for s in range(len(counts))]):
                marked = [c["case"] for c in o["cases"] if c["governing"]]
                self.assertEqual(marked, [o["governing_case"]])
                for c in o["cases"][::997]:
                    self.assertEqual(float(by_case[(section, c["case"])]["ratio"]), c["ratio"])

    def test_cases_by_name_and_row_number_and_the_exit_status(self):
        with tempfile.TemporaryDirectory() as d:
            sections, loads, cases = self.files(d, self.PASSING)
            res = run("--csv", sections, "--loads", loads, "--cases", cases)
            self.assertEqual((res.returncode, res.stderr), (0, b""))
            # The ray's ratio, searched only for the table, changes none of the sections' rows.
            self.assertEqual(run("--csv", sections, "--loads", loads).stdout, res.stdout)
            rows = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
            self.assertEqual([(r["cases"], r["governing_case"], r["verdict"]) for r in rows],
                             [("2", "W", "pass"), ("1", "D", "pass")])
            table = self.table(cases)
            self.assertEqual(list(table[0]), ["section", "case", "Pu", "Mux", "Muy", "Mu", "direction", "klu_r",
                                              "delta", "Mc", "phiPn_max", "phiPnt", "Mn", "phi", "phiMn", "ratio",
                                              "ray_ratio", "verdict", "status", "error"])
            self.assertEqual([(c["section"], c["case"], c["verdict"]) for c in table],
                             [("P1", "D", "pass"), ("P1", "W", "pass"), ("P2", "D", "pass")])
            d1 = table[0]
            # δ = 1/(1 − 1500/(0.75·11 366.2)) = 1.21353 by hand (the analysis tests show the steps).
            self.assertAlmostEqual(float(d1["delta"]), 1.2135337605722665, places=12)
            self.assertAlmostEqual(float(d1["Mc"]), 1.2135337605722665 * math.hypot(80, 40), places=9)
            self.assertAlmostEqual(float(d1["ratio"]), float(d1["Mc"]) / float(d1["phiMn"]), places=12)
            self.assertAlmostEqual(float(d1["direction"]), math.degrees(math.atan2(40, 80)), places=12)
            self.assertEqual((table[1]["klu_r"], table[1]["delta"]), ("", ""))  # tension: not magnified
            self.assertAlmostEqual(float(rows[0]["ratio"]), max(float(c["ratio"]) for c in table[:2]), places=15)

            # One case beyond the capacity: computed, so exit status 3, and said with both numbers.
            sections, loads, cases = self.files(d, self.PASSING + "P2,big,8000,4000,0,\n")
            res = run("--csv", sections, "--loads", loads, "--cases", cases)
            self.assertEqual(res.returncode, 3, res.stderr)
            self.assertRegex(res.stderr.decode(), r"^silinder-cli: row 3: case big: Mc = 4000.0 kN-m > "
                                                  r"phiMn = \d+\.\d kN-m \(ACI 318-19 10.5.1.1\)\n$")
            rows = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
            self.assertEqual([(r["governing_case"], r["verdict"], r["status"]) for r in rows],
                             [("W", "pass", "ok"), ("big", "fail", "fail")])
            self.assertGreater(float(rows[1]["ratio"]), 1)
            big = self.table(cases)[-1]
            self.assertEqual((big["verdict"], big["status"]), ("fail", "fail"))

    def test_a_loads_file_with_error_rows(self):
        bad = ("section,case,Pu,Mux,Muy\nP1,ok,1000,100,0\nP9,lost,1000,100,0\nP1,text,abc,100,0\n"
               "P1,empty,1000,,5\n,nameless,1000,5,5\nP1,wide,1,2,3,4\n")
        with tempfile.TemporaryDirectory() as d:
            sections, loads, cases = self.files(d, bad)
            res = run("--csv", sections, "--loads", loads, "--cases", cases)
            self.assertEqual(res.returncode, 1)
            errors = [c["error"] for c in self.table(cases) if c["status"] == "error"]
            expected = [loads + ' row 4, Pu: "abc" is not a number',
                        loads + " row 5, Mux: the cell is empty",
                        loads + " row 6, section: the cell is empty",
                        loads + " row 7 has 6 fields, the header 5 (a decimal comma, such as 62,5, makes two cells "
                        "of one number in a comma-separated file: write 62.5, or separate the columns with semicolons)",
                        loads + ' row 3, section: "P9" is no section of the input (1 case)']
            self.assertEqual(errors, expected)
            for e in expected:
                self.assertIn(e.encode(), res.stderr)
            self.assertEqual([c["case"] for c in self.table(cases) if c["status"] == "ok"], ["ok"])
        # A loads file without its columns is refused before any section is read.
        with tempfile.TemporaryDirectory() as d:
            sections, loads, cases = self.files(d, "section,case,Mux\nP1,a,5\n")
            res = run("--csv", sections, "--loads", loads)
            self.assertEqual((res.returncode, res.stdout), (2, b""))
            self.assertIn(b"section, case, Pu, and Mu or Mux and Muy", res.stderr)

    def test_a_row_gives_its_own_case(self):
        header = "name,fc,h,d1,t,nbar,dbar,fy,convention,Pu,Mux,Muy\n"
        res = run("--csv", stdin=header + "A,35,600,60,150,12,22,420,aci318-19,1500,80,40\n"
                                          "B,35,600,60,150,12,22,420,aci318-19,1500,,\n"
                                          "C,35,600,60,150,12,22,420,aci318-19,1500,900,0\n"
                                          "D,35,600,60,150,12,22,420,aci318-19,1500,80,\n")
        self.assertEqual(res.returncode, 1, res.stderr)
        rows = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
        self.assertEqual([(r["cases"], r["verdict"], r["status"]) for r in rows],
                         [("1", "pass", "ok"), ("", "pass", "ok"), ("1", "fail", "fail"), ("", "", "error")])
        self.assertEqual(rows[0]["governing_case"], "row 2")
        self.assertEqual(rows[3]["error"], "row 5, Muy: the cell is empty")
        # Pu is N's other name: one of them.
        both = run("--csv", stdin="fc,h,d1,t,nbar,dbar,fy,Pu,N\n35,600,60,150,12,22,420,1,1\n")
        self.assertEqual(both.returncode, 2)
        self.assertIn(b"Pu beside N", both.stderr)
        parts = run("--csv", stdin="fc,h,d1,t,nbar,dbar,fy,Mu,Mux\n35,600,60,150,12,22,420,1,1\n")
        self.assertEqual(parts.returncode, 2)
        self.assertIn(b"Mu beside Mux or Muy", parts.stderr)

    def test_files_take_their_case_from_the_options(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "pier.txt"), "w") as f:
                f.write("600,60,150,12,22\n420,35\n")
            code = ("--convention", "aci318-19", "--lu", "6000")
            res = run("pier.txt", *code, "--N", "1500", "--Mux", "80", "--Muy", "40", cwd=d)
            self.assertEqual(res.returncode, 0, res.stderr)
            report = res.stdout.decode()
            self.assertRegex(report, r"\* command line +1500.0 +80.0 +40.0 +89.4 +26.6 +1.214 +108.5 +\d+\.\d +0.2\d\d  pass")
            self.assertIn("Pc = 11366.2 kN (6.6.4.4.2)", report)
            self.assertIn("k lu/r = 35.8 > 22.0 (6.2.5.1(b))", report)
            fails = run("pier.txt", *code, "--lu", "12000", "--N", "2500", "--Mu", "80", cwd=d)
            self.assertEqual(fails.returncode, 3)
            self.assertIn(b"Pu = 2500.0 kN > 0.75 Pc = 2131.2 kN (ACI 318-19 6.6.4.5.2)", fails.stderr)
            with open(os.path.join(d, "l.csv"), "w") as f:
                f.write("section,case,Pu,Mu\npier.txt,A,1000,200\npier.txt,B,2000,450\n")
            res = run("pier.txt", "--convention", "aci318-19", "--loads", "l.csv", "--json", cwd=d)
            obj = json.loads(res.stdout)
            self.assertEqual([(c["case"], c["verdict"], c["governing"]) for c in obj["cases"]],
                             [("A", "pass", False), ("B", "fail", True)])
            self.assertEqual((obj["governing_case"], obj["verdict"], obj["status"], res.returncode),
                             ("B", "fail", "fail", 3))
            failed = [c for c in obj["cases"][1]["checks"] if not c["ok"]]
            self.assertEqual([(c["check"], c["clause"]) for c in failed], [("Mc <= phiMn", "ACI 318-19 10.5.1.1")])
            for args in [("--Mu", "5", "--Mux", "3"), ("--direction", "sideways"), ("--Mu", "abc")]:
                with self.subTest(args=args):
                    self.assertEqual(run("pier.txt", *args, cwd=d).returncode, 2)

    def test_a_file_named_without_its_extension_gets_the_hint(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "pier.txt"), "w") as f:
                f.write("600,60,150,12,22\n420,35\n")
            with open(os.path.join(d, "l.csv"), "w") as f:
                f.write("section,case,Pu,Mu\npier,A,1000,200\n")
            res = run("pier.txt", "--convention", "aci318-19", "--loads", "l.csv", cwd=d)
            self.assertEqual(res.returncode, 1)
            self.assertIn(b'section: "pier" is no section of the input (1 case); did you mean pier.txt? a file\'s '
                          b'section is its name with its extension', res.stderr)

    def test_a_section_the_engine_refuses_gives_its_cases_an_error(self):
        """The window's solver computes dbar 0, nbar 12.5 or d1 beyond the ring as typed; the engine that
        checks the cases refuses them. Each case is then an error naming the input, and the exit status 1."""
        header = "h,d1,t,nbar,dbar,fy,fc"
        rows = [("500,60,120,12,0,400,30", "dbar is 0: the bar diameter must be greater than 0"),
                ("500,60,120,12,-19,400,30", "dbar is -19: the bar diameter must be greater than 0"),
                ("500,60,120,12.5,19,400,30", "nbar is 12.5: the outer ring needs a whole number of bars"),
                ("500,300,120,12,19,400,30", "d1 is 300: the bar centres must lie inside the section")]
        with tempfile.TemporaryDirectory() as d:
            loads = os.path.join(d, "loads.csv")
            with open(loads, "w") as f:
                f.write("section,case,Pu,Mux,Muy\n2,L,100,10,0\n")
            sources = {"column": (header + ",Mux\n{row},10\n", []),
                       "option": (header + "\n{row}\n", ["--Mux", "10"]),
                       "loads": (header + "\n{row}\n", ["--loads", loads])}
            for row, reason in rows:
                for source, (text, args) in sources.items():
                    with self.subTest(row=row, source=source):
                        res = run("--csv", "-", *args, stdin=text.format(row=row))
                        self.assertEqual(res.returncode, 1, res.stderr)
                        got = dict(zip(*csv_rows(res.stdout)))
                        self.assertEqual((got["cases"], got["status"]), ("1", "error"))
                        self.assertIn("the section cannot be checked: " + reason, got["error"])

    def test_a_case_that_cannot_be_checked_is_an_error_of_its_section(self):
        with tempfile.TemporaryDirectory() as d:
            sections, loads, cases = self.files(d, "section,case,Pu,Mu,M1\nP1,A,100,100,300\n")
            res = run("--csv", sections, "--loads", loads, "--cases", cases)
            self.assertEqual(res.returncode, 1, res.stderr)
            rows = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
            self.assertEqual(rows[0]["status"], "error")
            self.assertIn("M1 = 300.0 kN-m is the smaller end moment, but Mu is 100.0", rows[0]["error"])
            self.assertEqual(self.table(cases)[0]["status"], "error")

    def test_the_case_table_is_never_written_over_an_input(self):
        with tempfile.TemporaryDirectory() as d:
            sections, loads, _ = self.files(d, self.PASSING)
            for target in (loads, sections):
                with self.subTest(target=target):
                    with open(target, "rb") as f:
                        before = f.read()
                    res = run("--csv", sections, "--loads", loads, "--cases", target)
                    self.assertEqual((res.returncode, res.stdout), (2, b""))
                    with open(target, "rb") as f:
                        self.assertEqual(f.read(), before)

    def test_the_case_table_is_made_beside_its_place_and_put_there_whole(self):
        with tempfile.TemporaryDirectory() as d:
            sections, loads, cases = self.files(d, self.PASSING)
            # A table that cannot be made is said before anything is computed.
            missing = os.path.join(d, "no such folder", "cases.csv")
            res = run("--csv", sections, "--loads", loads, "--cases", missing)
            self.assertEqual((res.returncode, res.stdout), (2, b""))
            self.assertIn(f"--cases: cannot write {missing}: ".encode(), res.stderr)
            if EMULATOR:
                return  # a program under Wine is not stopped as a process here is
            # Stopped mid-run, the table there before stays whole and none is half written.
            with open(cases, "w") as f:
                f.write("the table of the run before\n")
            many = os.path.join(d, "many.csv")
            with open(many, "w") as f:
                f.write("name,fc,h,d1,t,nbar,dbar,fy,convention,lu\n")
                for i in range(20000):
                    f.write(f"S{i},35,{600 + i % 40 * 25},60,150,12,22,420,aci318-19,6000\n")
            with open(loads, "w") as f:
                f.write("section,case,Pu,Mux,Muy\n")
                for i in range(20000):
                    for k in range(10):
                        f.write(f"S{i},C{k},{500 + 100 * k},{50 + 10 * k},{20 * k}\n")
            proc = subprocess.Popen([*cli(), "--csv", many, "--loads", loads, "--cases", cases, "--jobs", "1"],
                                    stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            # Killed once its first rows are out: the table is being written then.
            first = proc.stdout.readline()
            proc.kill()
            proc.wait()
            proc.stdout.close()
            self.assertTrue(first.startswith(b"name,"), first)
            with open(cases) as f:
                self.assertEqual(f.read(), "the table of the run before\n")
            # Where the system makes a file without a name, the temporary is
            # one: killed, the run leaves nothing beside the table.
            if sys.platform.startswith("linux") and tempfile_unnamed(d):
                self.assertEqual(sorted(n for n in os.listdir(d) if n.startswith(".")), [])
            # The next run puts its own in place, whole.
            res = run("--csv", sections, "--loads", self.files(d, self.PASSING)[1], "--cases", cases)
            self.assertEqual(res.returncode, 0, res.stderr)
            self.assertEqual([r["case"] for r in self.table(cases)], ["D", "W", "D"])

    def test_the_help_names_the_cases_and_the_exit_status(self):
        text = " ".join(run("--help").stdout.decode().split())
        for words in ["--loads FILE", "--cases OUT.csv", "--direction given|weakest", "--Mux", "--M1",
                      "3 when all was computed but some check or case fails", "Sway frames"]:
            self.assertIn(words, text)


class DesignMode(unittest.TestCase):
    """The lightest arrangement of bars for each section, written as a sections row that checks again."""
    SECTIONS = "name,h,t,fy,fc,convention,ties\nP1,600,150,420,35,aci318-19,tied\nP2,1200,250,420,35,aci318-19,spiral\n"
    LOADS = "section,case,Pu,Mux,Muy\nP1,A,1500,300,60\nP1,B,2800,150,0\nP2,A,9000,2200,600\nP2,B,-1500,900,0\n"

    def test_a_bound_on_the_arrangements_is_said(self):
        with tempfile.TemporaryDirectory() as d:
            loads = os.path.join(d, "loads.csv")
            with open(loads, "w") as f:
                f.write(self.LOADS)
            res = run("--csv", "--design", "--cover", "40", "--max-arrangements", "2", "--loads", loads,
                      stdin=self.SECTIONS)
            self.assertEqual(res.returncode, 3, res.stderr)
            rows = {r[0]: dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]}
            # P1's lightest passes; P2's two lightest do not.
            self.assertEqual((rows["P1"]["status"], rows["P1"]["checked"]), ("ok", "1"))
            self.assertEqual((rows["P2"]["status"], rows["P2"]["checked"]), ("fail", "2"))
            self.assertIn("none of the 2 lightest of the", rows["P2"]["error"])
            self.assertIn("the bound --max-arrangements 2 was reached", rows["P2"]["error"])
            for bad in ["0", "1.5", "x"]:
                res = run("--csv", "--design", "--max-arrangements", bad, stdin=self.SECTIONS)
                self.assertEqual(res.returncode, 2)
                self.assertIn("--max-arrangements takes a", res.stderr.decode())

    def test_the_chosen_rows_check_again_and_pass(self):
        with tempfile.TemporaryDirectory() as d:
            loads = os.path.join(d, "loads.csv")
            with open(loads, "w") as f:
                f.write(self.LOADS)
            res = run("--csv", "--design", "--cover", "40", "--rings", "2", "--alternatives", "2", "--loads", loads,
                      stdin=self.SECTIONS)
            self.assertEqual((res.returncode, res.stderr), (0, b""))
            rows = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
            self.assertEqual([(r["name"], r["rank"], r["status"]) for r in rows],
                             [("P1", "1", "ok"), ("P1", "2", "ok"), ("P1", "3", "ok"),
                              ("P2", "1", "ok"), ("P2", "2", "ok"), ("P2", "3", "ok")])
            for name in ("P1", "P2"):
                ranked = [r for r in rows if r["name"] == name]
                areas = [float(r["Ast"]) for r in ranked]
                self.assertEqual(areas, sorted(areas))  # the lightest first
                self.assertEqual(rows[0]["ties"] if name == "P1" else ranked[0]["ties"],
                                 "tied" if name == "P1" else "spiral")
                self.assertGreaterEqual(int(float(ranked[0]["nbar"])), 4 if name == "P1" else 6)  # 10.7.3.1
            # The chosen rows, fed back to the check with the same loads, pass every case.
            chosen = csv_rows(res.stdout)[0:1] + [r for r in csv_rows(res.stdout)[1:] if r[20] == "1"]
            back = io.StringIO()
            csv.writer(back, lineterminator="\n").writerows(chosen)
            check = run("--csv", "--loads", loads, stdin=back.getvalue())
            self.assertEqual((check.returncode, check.stderr), (0, b""))
            checked = [dict(zip(csv_rows(check.stdout)[0], r)) for r in csv_rows(check.stdout)[1:]]
            self.assertEqual([r["verdict"] for r in checked], ["pass", "pass"])
            self.assertEqual([r["cases"] for r in checked], ["2", "2"])

    def test_a_design_row_keeps_what_its_section_gave(self):
        """A pile's PC bars, the rotation, the row's own case, a carried column and what the options gave
        stay in the design rows, so that fed back they check the section that was designed, case and all."""
        res = run("--csv", "--design", "--ties", "spiral", stdin="name,h,d1,t,fy,fc,convention,pc_n,pc_d,sigma_ce,"
                  "rotation,Pu,Mu,project\npile1,600,60,150,400,52,aci318-19,24,9.2,7.92,7.5,500,600,Jetty\n")
        self.assertEqual(res.returncode, 0, res.stderr)
        design = dict(zip(*csv_rows(res.stdout)))
        for key, value in [("pc_n", "24"), ("pc_d", "9.2"), ("sigma_ce", "7.92"), ("rotation", "7.5"), ("N", "500"),
                           ("Mu", "600"), ("project", "Jetty"), ("ties", "spiral"), ("status", "ok")]:
            self.assertEqual(design[key], value, key)
        back = run("--csv", stdin=res.stdout)
        self.assertEqual(back.returncode, 0, back.stderr)
        head, row = csv_rows(back.stdout)
        self.assertEqual(row[0], "pile1")
        results = dict(zip(head[head.index("Mn"):], row[head.index("Mn"):]))  # the check's own columns
        self.assertEqual((results["cases"], results["verdict"], results["status"]), ("1", "pass", "ok"))
        self.assertNotEqual(results["Mcr"], "")  # the PC bars are there
        self.assertEqual(float(results["ratio"]), float(design["ratio"]))

    def test_design_rows_keep_their_separator_whatever_a_carried_name_holds(self):
        """A carried column's name of many semicolons (after a name with a quote inside it, which the input's
        header hides them behind) is quoted in the design rows' header, so that fed back they are read by commas
        (found by the batch's fuzz target: the bare name outnumbered the commas and the rows were read by semicolons)."""
        names = 'note"a,b' + ";" * 80
        res = run("--csv", "--design", "--N", "1000", "--Mu", "300",
                  stdin=f"name,h,d1,t,fy,fc,convention,{names}\nP1,800,60,200,420,35,aci318-19,x,y\n")
        self.assertEqual(res.returncode, 0, res.stderr)
        head, row = csv_rows(res.stdout)
        self.assertIn("b" + ";" * 80, head)
        self.assertEqual(dict(zip(head, row))["status"], "ok")
        back = run("--csv", "--N", "1000", "--Mu", "300", stdin=res.stdout)
        self.assertEqual(back.returncode, 0, back.stderr)
        head, row = csv_rows(back.stdout)
        self.assertEqual((row[0], dict(zip(head, row))["verdict"]), ("P1", "pass"))

    def test_a_search_weighs_each_arrangement_once_and_says_what_it_cannot_do(self):
        section = "name,h,d1,t,fy,fc,convention\nP1,800,60,200,420,{fc},aci318-19\n"
        case = ("--N", "1000", "--Mu", "300")
        wall = run("--csv", "--design", "--t", "500", *case, stdin=section.format(fc=35))
        self.assertEqual(wall.returncode, 1)
        self.assertEqual(wall.stderr.decode(), "silinder-cli: row 2: wall thicknesses run from above 0 to h/2 = "
                                               "400 mm, not 500\n")
        twice = run("--csv", "--design", "--bars", "16,16,16", "--alternatives", "3", *case, stdin=section.format(fc=35))
        rows = [dict(zip(csv_rows(twice.stdout)[0], r)) for r in csv_rows(twice.stdout)[1:]]
        self.assertEqual([r["nbar"] for r in rows], ["19", "20", "21", "22"])
        self.assertEqual({r["arrangements"] for r in rows}, {"20"})
        weak = run("--csv", "--design", *case, stdin=section.format(fc=15))
        self.assertEqual(weak.returncode, 3)
        self.assertIn("no arrangement can pass: fc,min = 17.0 MPa > fc = 15.0 MPa (ACI 318-19 Table 19.2.1.1)",
                      dict(zip(*csv_rows(weak.stdout)))["error"])
        # A row that cannot be read still echoes its convention.
        bad = run("--csv", "--design", *case, stdin=section.format(fc="abc"))
        self.assertEqual(dict(zip(*csv_rows(bad.stdout)))["convention"], "aci318-19")
        with tempfile.TemporaryDirectory() as d:
            table = os.path.join(d, "cases.csv")
            res = run("--csv", "--design", "--cases", table, *case, stdin=section.format(fc=35))
            self.assertEqual(res.returncode, 0, res.stderr)
            with open(table, newline="") as f:
                checked = list(csv.DictReader(f))
            self.assertEqual([(c["section"], c["verdict"]) for c in checked], [("P1", "pass")])
            # A search that cannot run leaves its case unchecked, saying why once: the
            # case row names its section, so its reason repeats no row number.
            res = run("--csv", "--design", "--t", "500", "--cases", table, *case, stdin=section.format(fc=35))
            self.assertEqual(res.returncode, 1)
            with open(table, newline="") as f:
                unchecked = list(csv.DictReader(f))
            self.assertEqual([(c["section"], c["status"], c["error"]) for c in unchecked],
                             [("P1", "error", "the section cannot be checked: no design: wall thicknesses run from "
                                              "above 0 to h/2 = 400 mm, not 500")])

    def test_nothing_passes_says_what_bound_it(self):
        res = run("--csv", "--design", "--cover", "40", "--bars", "16,19", "--Mu", "5000", "--N", "1000",
                  stdin="name,h,t,fy,fc,convention\nP1,600,150,420,35,aci318-19\nP2,400,60,420,35,aci318-19\n")
        self.assertEqual(res.returncode, 3, res.stderr)
        rows = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
        self.assertEqual([(r["rank"], r["status"]) for r in rows], [("", "fail"), ("", "fail")])
        self.assertIn("carries every case; nearest", rows[0]["error"])
        self.assertIn("phiMn", rows[0]["error"])
        self.assertGreater(float(rows[0]["ratio"]), 1)
        self.assertIn("clear cover of 40 mm", rows[1]["error"])
        self.assertIn(b"row 2: no arrangement", res.stderr)

    def test_a_file_gets_a_report(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "p.txt"), "w") as f:
                f.write("600,60,150,12,22\n420,35\n")
            res = run("p.txt", "--design", "--convention", "aci318-19", "--N", "1500", "--Mux", "250",
                      "--alternatives", "1", cwd=d)
            self.assertEqual(res.returncode, 0, res.stderr)
            text = res.stdout.decode()
            self.assertIn("design: the lightest of", text)
            self.assertRegex(text, r"\n  1 +\d+ \u00d8\d+ ")
            self.assertRegex(text, r"\n  2 +\d+ \u00d8\d+ ")

    def test_the_sheet_states_the_space_and_the_bars_given(self):
        if not can_draw():
            self.skipTest("a build that draws")
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "p.txt"), "w") as f:
                f.write("600,60,150,12,22\n420,35\n")
            res = run("p.txt", "--design", "--convention", "aci318-19", "--N", "1000", "--Mux", "300",
                      "--bars", "16,19,22,25", "--cover", "40", "--pdf", "p.pdf", cwd=d)
            self.assertEqual(res.returncode, 0, res.stderr)
            text = " ".join(capture(["pdftotext", os.path.join(d, "p.pdf"), "-"]).stdout.decode().split())
            self.assertIn("Searched: bar sizes 16, 19, 22, 25 mm; one ring; each size's centres at clear cover 40 mm "
                          "+ dbar/2; the section's wall t = 150 mm.", text)
            self.assertIn("Kept: rho from 1.00 % (ACI 318-19 10.6.1.1) to 8.00 %", text)
            self.assertIn("The input's own bars: 12 \u00d822; the design's: 11 \u00d816", text)
            self.assertIn("of equal steel, fewer rings, then one bar size in both rings, then fewer bars", text)

    def test_usage(self):
        for args in [("--bars", "16"), ("--design", "--json"), ("--design", "--bars", "16,x"), ("--design", "--rings", "3"),
                     ("--design", "--alternatives", "1.5")]:
            with self.subTest(args=args):
                res = run("--csv", *args, stdin="h,t,fy,fc\n600,150,420,35\n")
                self.assertEqual(res.returncode, 2)
        # Without a case there is nothing to design for.
        res = run("--csv", "--design", stdin="name,h,d1,t,fy,fc\nP,600,60,150,420,35\n")
        self.assertEqual(res.returncode, 1)
        self.assertIn(b"a design needs load cases", res.stderr)


class Projects(unittest.TestCase):
    """A workspace's project file is an input like any other: its section, fields, cases and identity."""
    PROJECT = {"format": "silinder project", "version": 1,
               "identity": {"project": "Jembatan Kali", "element": "P3"},
               "inputs": {"h": 600, "d1": 60, "t": 150, "nbar": 12, "dbar": 22, "fy": 420, "fc": 35,
                          "convention": "aci318-19", "lu": 6000},
               "cases": [{"case": "D", "Pu": 1500, "Mux": 80, "Muy": 40}, {"case": "W", "Pu": -200, "Mux": 100}]}

    def write(self, d, name, obj):
        path = os.path.join(d, name)
        with open(path, "w") as f:
            f.write(obj if isinstance(obj, str) else json.dumps(obj))
        return path

    def test_a_project_is_checked_as_the_same_section_given_otherwise(self):
        with tempfile.TemporaryDirectory() as d:
            project = self.write(d, "pier.silinder", self.PROJECT)
            self.write(d, "pier.txt", "600,60,150,12,22\n420,35\n")
            self.write(d, "loads.csv", "section,case,Pu,Mux,Muy\npier.txt,D,1500,80,40\npier.txt,W,-200,100,0\n")
            res = run(project, "--json")
            same = run(os.path.join(d, "pier.txt"), "--convention", "aci318-19", "--lu", "6000", "--loads",
                       os.path.join(d, "loads.csv"), "--json")
            self.assertEqual((res.returncode, same.returncode), (0, 0), res.stderr + same.stderr)
            a, b = json.loads(res.stdout), json.loads(same.stdout)
            self.assertEqual(a["cases"], b["cases"])
            self.assertEqual([(c["case"], c["verdict"]) for c in a["cases"]], [("D", "pass"), ("W", "pass")])
            # A field the options give is overridden by the project's own.
            over = json.loads(run(project, "--json", "--lu", "0").stdout)
            self.assertEqual(over["lu"], 6000)
            # Its identity fills the sheet's title block.
            if can_draw():
                sheet = os.path.join(d, "pier.pdf")
                self.assertEqual(run(project, "--pdf", sheet).returncode, 0)
                text = capture(["pdftotext", "-layout", sheet, "-"]).stdout.decode()
                self.assertIn("Jembatan Kali", text)
                self.assertIn("P3", text)

    def test_a_project_that_cannot_be_used_says_the_key_and_the_value(self):
        with tempfile.TemporaryDirectory() as d:
            bad_value = dict(self.PROJECT, inputs=dict(self.PROJECT["inputs"], fc="abc", ties="hooped"))
            misspelt = dict(self.PROJECT, inputs=dict(self.PROJECT["inputs"], fcc=35))
            wrong_case = dict(self.PROJECT, cases=[{"case": "D", "Pu": True, "Mux": 80}])
            cases = [
                ("bad.silinder", bad_value, 1, ['inputs.fc: "abc" is not a number',
                                                'inputs.ties: "hooped" is neither tied nor spiral']),
                ("misspelt.silinder", misspelt, 1, ['inputs: unknown key "fcc"']),
                ("case.silinder", wrong_case, 1, ['cases[1].Pu: "true" is not a number']),
                ("version.silinder", dict(self.PROJECT, version=9), 1, ["version: 9 is not a version this build reads"]),
                ("text.silinder", "h = 600", 2, ["not a project (no JSON)"]),
                ("list.silinder", "[1, 2]", 2, ["not a project: the file holds [1,2], not an object"]),
            ]
            for name, obj, status, messages in cases:
                with self.subTest(name=name):
                    res = run(self.write(d, name, obj))
                    self.assertEqual(res.returncode, status, res.stderr)
                    for m in messages:
                        self.assertIn(m, res.stderr.decode())
            os.mkdir(os.path.join(d, "folder.silinder"))
            res = run(os.path.join(d, "folder.silinder"))
            self.assertEqual(res.returncode, 2)
            self.assertIn(b"folder.silinder", res.stderr)


class SpunPiles(unittest.TestCase):
    """A row with prestress columns is a pretensioned spun pile: its cracking moment, allowable load, diagram,
    cases and sheet."""
    HEADER = "name,h,d1,t,nbar,dbar,fy,fc,convention,pc_n,pc_d,sigma_ce,n_ratio,fr,pc_class\n"
    ROW = "B600,600,50,100,0,0,400,52,aci318-19,24,9.2,7.9226,6,6.6,B\n"

    def test_a_row_marked_by_its_prestress_columns(self):
        res = run("--csv", stdin=self.HEADER + self.ROW)
        # TEKCON's own 600 B pile breaks at 1.72 times its cracking moment, but at more than 1.8 times
        # the 245.2 kN-m of JIS A 5335 Table 1, against which JIS checks the class: it passes.
        self.assertEqual(res.returncode, 0, res.stderr)
        row = dict(zip(*csv_rows(res.stdout)))
        self.assertAlmostEqual(float(row["Mcr"]), 26.4 * 9.80665, delta=0.02 * 26.4 * 9.80665)
        self.assertAlmostEqual(float(row["N_allow"]), 242 * 9.80665, delta=0.02 * 242 * 9.80665)
        self.assertEqual(row["status"], "ok")
        obj = json.loads(run("--csv", "--json", stdin=self.HEADER + self.ROW.replace(",B\n", ",C\n")).stdout)
        failed = [c["check"] + " " + c["clause"] for c in obj["checks"] if not c["ok"]]
        # As class C it would crack under Table 1's 284.4 kN-m, and break under 2.0 times it.
        self.assertEqual(failed, ["Mcr,JIS <= Mcr JIS A 5335-1987 3.2.1, Table 1",
                                  "2.0 Mcr,JIS <= Mn JIS A 5335-1987 3.2.1, Table 1"])
        obj = json.loads(run("--csv", "--json", stdin=self.HEADER + self.ROW).stdout)
        self.assertAlmostEqual(obj["prestress"]["Itr"], 534509e4, delta=0.005 * 534509e4)
        self.assertEqual(obj["pc_class"], "B")
        # The strain class reads the prestressed reinforcement's 0.002 (ACI 318-19 21.2.2.2).
        self.assertEqual(obj["class"], "tension-controlled")

    def test_diagram_cases_and_sheet(self):
        pm = run("--csv", "--pm", stdin=self.HEADER + self.ROW)
        self.assertEqual(pm.returncode, 0, pm.stderr)
        rows = csv_rows(pm.stdout)
        self.assertGreater(len(rows), 60)
        with tempfile.TemporaryDirectory() as d:
            loads = os.path.join(d, "loads.csv")
            with open(loads, "w") as f:
                f.write("section,case,Pu,Mu\nB600,lateral,800,380\nB600,pull,-400,150\n")
            res = run("--csv", "--loads", loads, stdin=self.HEADER.replace(",pc_class", "") +
                      self.ROW.replace(",B\n", "\n"))
            self.assertEqual(res.returncode, 0, res.stderr)
            row = dict(zip(*csv_rows(res.stdout)))
            self.assertEqual((row["cases"], row["verdict"]), ("2", "pass"))
            if can_draw():
                out = os.path.join(d, "sheets") + "/"
                res = run("--csv", "--loads", loads, "--pdf", out, stdin=self.HEADER + self.ROW)
                text = subprocess.run(["pdftotext", "-layout", os.path.join(out, "B600.pdf"), "-"],
                                      capture_output=True, check=True).stdout.decode()
                for words in ["Prestressed spun pile", "ACI 543R-74", "Mcr", "24 × 64.0", "PC bar circle Ø500", "lateral",
                              "Aps/Ag"]:
                    self.assertIn(words, text)
                # A pile without ordinary bars has no ring to list; its class is an input.
                for words in ["Ast, outer", "cover, outer ring", "fy used", "bars of the outer ring",
                              "outer face to the outer ring's bar centres"]:
                    self.assertNotIn(words, text)
                self.assertRegex(text, r"\npc_class +B +the pile's class A, B or C, for the breaking-to-cracking ratio of JIS A 5335")

    def test_a_file_takes_its_pile_from_the_options(self):
        with tempfile.TemporaryDirectory() as d:
            pile = os.path.join(d, "pile.txt")
            with open(pile, "w") as f:
                f.write("600,50,100,0,0\n400,52\n")
            # The area may be left out: the table of PC bar sizes gives 64.0 mm2 for 9.2 mm.
            res = run(pile, "--convention", "aci318-19", "--pc", "24,9.2", "--sigma-ce", "7.9226", "--fr", "6.6",
                      "--n-ratio", "6", "--pc-class", "B", "--N", "500")
            self.assertEqual(res.returncode, 0, res.stderr)
            text = res.stdout.decode()
            self.assertRegex(text, r"pc_class +B ")
            self.assertRegex(text, r"Aps +1536\.0 mm2")
            # In bending alone, whatever the load: JIS A 5335 Table 1's 245.2 kN-m for a 600 B pile.
            self.assertIn("Mcr,JIS = 245.2 kN-m <= Mcr = 258.7 kN-m (JIS A 5335-1987 3.2.1, Table 1)", text)
            self.assertIn("1.8 Mcr,JIS = 441.4 kN-m <= Mn = 445.5 kN-m (JIS A 5335-1987 3.2.1, Table 1)", text)
            for bad in [("--pc", "24"), ("--pc", "24,9.2,64,1")]:
                with self.subTest(bad=bad):
                    refused = run(pile, *bad)
                    self.assertEqual(refused.returncode, 2)
                    self.assertIn("--pc takes PC_N,PC_D[,PC_AREA]", refused.stderr.decode())

    def test_inputs_refused_by_name(self):
        for row, message in [(self.ROW.replace(",7.9226,", ",0,"), "one of sigma_ce, fse and fpj"),
                             (self.ROW.replace(",9.2,", ",10.7,"), "give pc_area"),
                             (self.ROW.replace(",B\n", ",D\n"), "none of A, B and C")]:
            with self.subTest(message=message):
                res = run("--csv", stdin=self.HEADER + row)
                self.assertEqual(res.returncode, 1)
                self.assertIn(message, dict(zip(*csv_rows(res.stdout)))["error"])


class Hinge(unittest.TestCase):
    """The moment-curvature of a pier's plastic hinge, as a user asks for it."""
    HEADER = "name,h,d1,t,nbar,dbar,fy,fc,N,dtie,s_tie,L,confinement\n"

    def test_curve_and_key_points_as_csv(self):
        res = run("--csv", "--mphi", stdin=self.HEADER + "P1,1800,70,300,40,29,420,30,5000,16,90,9000,outer\n"
                  "P2,1800,70,300,40,29,420,30,5000,16,90,9000,none\n")
        self.assertEqual(res.returncode, 0, res.stderr)
        table = csv_rows(res.stdout)
        self.assertEqual(table[0], ["section", "case", "point", "phi", "M", "c", "eps_face", "eps_confined",
                                    "eps_inside", "eps_bar_t", "eps_bar_c", "limit"])
        for name, limit in [("P1", "confined concrete at ecu"), ("P2", "unconfined face at 0.004")]:
            rows = [r for r in table[1:] if r[0] == name]
            self.assertEqual({r[1] for r in rows}, {""})
            steps = [r for r in rows if r[2].isdigit()]
            named = {r[2]: r for r in rows if not r[2].isdigit()}
            self.assertEqual(len(steps), 201)
            self.assertEqual(float(steps[0][3]), 0)
            self.assertEqual(steps[-1][3], named["ultimate"][3])
            self.assertEqual(list(named), ["first_yield", "nominal", "ultimate", "yield", "plastic"])
            self.assertEqual(named["ultimate"][11], limit)
            phi = [float(r[3]) for r in steps]
            self.assertEqual(phi, sorted(phi))
            # The idealised yield lies past first yield, Mp near Mn.
            self.assertGreater(float(named["yield"][3]), float(named["first_yield"][3]))
            self.assertLess(abs(float(named["plastic"][4]) / float(named["nominal"][4]) - 1), 0.1)
        # Confinement lengthens the curve: P1's ultimate curvature is P2's several times.
        u = {r[0]: float(r[3]) for r in table[1:] if r[2] == "ultimate"}
        self.assertGreater(u["P1"] / u["P2"], 2)

    def test_each_load_case_at_its_axial_load(self):
        with tempfile.TemporaryDirectory() as d:
            loads = os.path.join(d, "loads.csv")
            with open(loads, "w") as f:
                f.write("section,case,Pu,Mux,Muy\nP1,gravity,4000,0,0\nP1,uplift,1000,0,0\nP1,crush,1e6,0,0\n")
            res = run("--csv", "--mphi", "--loads", loads,
                      stdin=self.HEADER + "P1,1800,70,300,40,29,420,30,5000,16,90,9000,outer\n")
            self.assertEqual(res.returncode, 1, res.stderr)
            self.assertIn("row 2: case crush: N = 1e+06 kN: no strain plane of the section carries it", res.stderr.decode())
            table = csv_rows(res.stdout)
            ultimate = {r[1]: float(r[4]) for r in table[1:] if r[2] == "ultimate"}
            self.assertEqual(list(ultimate), ["gravity", "uplift"])
            # More axial load, more moment at this level.
            self.assertGreater(ultimate["gravity"], ultimate["uplift"])
            res = run("--csv", "--mphi", "--loads", loads, "--Mu", "10", stdin=self.HEADER)
            self.assertEqual(res.returncode, 2)

    def test_report_and_json_of_a_file(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "pier.txt")
            with open(path, "w") as f:
                f.write("1800,70,300,40,29\n420,30\n")
            cantilever = run("--mphi", "--N", "5000", "--dtie", "16", "--s-tie", "90", "--L", "9000", path)
            self.assertEqual(cantilever.returncode, 0, cantilever.stderr)
            self.assertIn("check         Vo = 1656.2 kN <= phiVn = 3012.0 kN (ACI 318-19 22.5.1.1)",
                          cantilever.stdout.decode())
            # Fixed at both ends the overstrength shear doubles, beyond the hoops' strength: exit 3, both numbers.
            args = ("--mphi", "--N", "5000", "--dtie", "16", "--s-tie", "90", "--L", "9000", "--fixity", "FIXED")
            res = run(*args, path)
            self.assertEqual(res.returncode, 3, res.stderr)
            self.assertIn("Vo = 3312.5 kN > phiVn = 3012.0 kN (ACI 318-19 22.5.1.1)", res.stderr.decode())
            text = res.stdout.decode()
            for line in ["moment-curvature at N = 5000.0 kN", "confinement   outer: ds 1705 mm", "first_yield",
                         "(confined concrete at ecu)", "mu_phi", "member        Lc 4500 mm", "overstrength  Mo",
                         "CHECK FAILS   Vo = 3312.5 kN"]:
                self.assertIn(line, text)
            js = run(*args, "--json", path)
            obj = json.loads(js.stdout)
            self.assertEqual((obj["confinement"], obj["confined"]), ("outer", True))
            self.assertEqual(len(obj["curve"]), 201)
            self.assertAlmostEqual(obj["member"]["Vo"], 2 * obj["member"]["Mo"] / 9, places=6)
            self.assertEqual(obj["ultimate"]["limit"], "confined concrete at ecu")
            self.assertEqual([c["clause"] for c in obj["shear"]["checks"]], ["ACI 318-19 22.5.1.1", "ACI 318-19 22.5.1.2"])
            self.assertAlmostEqual(obj["shear"]["phiVn"], 3012.05, places=1)

    def test_sheet_and_drawing_of_the_hinge(self):
        if not can_draw():
            self.skipTest("built without the drawings")
        with tempfile.TemporaryDirectory() as d:
            res = run("--csv", "--mphi", "--pdf", os.path.join(d, ""), "--svg", os.path.join(d, "P2.svg"),
                      "--plot", "mphi", stdin=self.HEADER + "P1,1800,70,300,40,29,420,30,5000,16,90,4500,outer\n")
            self.assertEqual(res.returncode, 3, res.stderr)  # the short pier's shear fails
            text = subprocess.run(["pdftotext", "-layout", os.path.join(d, "P1.pdf"), "-"], capture_output=True,
                                  check=True).stdout.decode()
            for line in ["NOT OK — the hinge's shear: Vo", "Plastic hinge: moment-curvature at N = 5000.0 kN",
                         "nominal (concrete at 0.004)", "Shear of the hinge (ACI 318-19 22.5)"]:
                self.assertIn(line, text)
            # Its inputs, each by its line of the design-input table.
            self.assertRegex(text, r"\ns_tie +90 +mm +pitch of the outer hoops")
            self.assertRegex(text, r"\nL +4500 +mm +the member's length")
            self.assertRegex(text, r"\nlambda_mo +1.2 +the overstrength factor on Mp")
            with open(os.path.join(d, "P2.svg"), encoding="utf-8") as f:
                self.assertIn("curvature", f.read())
        res = run("--csv", "--plot", "mphi", "--svg", "x.svg", stdin=self.HEADER)
        self.assertEqual(res.returncode, 2)
        self.assertIn("--plot mphi draws the hinge", res.stderr.decode())

    def test_hinge_inputs_stay_out_of_other_rows(self):
        # An ordinary row's JSON keeps its keys; one with hoops echoes them.
        plain = json.loads(run("--csv", "--json", stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n").stdout)
        self.assertNotIn("s_tie", plain)
        hoops = json.loads(run("--csv", "--json", "--s-tie", "100", "--dtie", "10",
                               stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n").stdout)
        self.assertEqual((hoops["s_tie"], hoops["confinement"]), (100, "outer"))
        self.assertEqual(hoops["Mn"], plain["Mn"])

    def test_refusals_name_the_input(self):
        cases = [
            (("--csv", "--mphi"), self.HEADER + "P1,1800,70,300,40,29,420,30,5000,16,90,9000,two-layers\n", 1,
             "row 2: confinement is two-layers"),
            (("--csv", "--mphi"), self.HEADER + "P1,1800,70,300,40,29,420,30,5000,16,90,9000,outr\n", 1,
             '"outr" is none of outer, two-layers, none'),
            (("--csv", "--mphi"), self.HEADER + "P1,1800,70,300,40,29,420,30,5000,16,-5,9000,outer\n", 1,
             "s_tie is -5"),
            (("--csv", "--mphi", "--pm"), self.HEADER, 2, "--mphi"),
            (("--csv", "--mphi", "--Mu", "10"), self.HEADER, 2, "--mphi"),
        ]
        for args, stdin, status, message in cases:
            with self.subTest(args=args, message=message):
                res = run(*args, stdin=stdin)
                self.assertEqual(res.returncode, status, res.stderr)
                self.assertIn(message, res.stderr.decode())


class Jobs(unittest.TestCase):
    def batch(self):
        rows = ["name,h,d1,t,nbar,dbar,fy,fc,N,convention"]
        for i in range(30000):
            h = 300 + (i % 60) * 20
            name = f'"pier {i},\nline two"' if i % 997 == 0 else f"P{i}"
            cells = [name, str(h), str(40 + i % 4 * 10), f"{h * (0.15 + (i % 5) * 0.05):g}", str(6 + i % 15),
                     str((13, 16, 19, 22, 25, 29, 32)[i % 7]), str((240, 400, 420, 500)[i % 4]), str(20 + i % 40),
                     "", ""]
            if i % 101 == 0:
                cells[7] = "abc"  # an error row
            if i % 13 == 0:
                cells[8], cells[9] = str(200 + i % 500), "aci318-19"  # the design engine
            rows.append(",".join(cells))
        return "\n".join(rows) + "\n"

    def test_every_job_count_gives_the_same_bytes(self):
        text = self.batch()
        one = run("--csv", "--jobs", "1", stdin=text)
        self.assertEqual(one.returncode, 1)
        self.assertGreater(len(one.stderr.splitlines()), 250)
        for args in [(), ("-j", "2"), ("--jobs=7",), ("--json",), ("--pm",)]:
            with self.subTest(args=args):
                other = run("--csv", *args, stdin=text)
                base = one if args in [(), ("-j", "2"), ("--jobs=7",)] else run("--csv", "-j", "1", *args, stdin=text)
                self.assertEqual(other.stdout, base.stdout)
                self.assertEqual(other.stderr, base.stderr)
                self.assertEqual(other.returncode, base.returncode)

    @posix_only
    def test_a_killed_batch_has_said_the_errors_of_the_rows_it_wrote(self):
        """The messages of a block of rows are written together, once, just before its rows: a batch killed
        part of the way has said the error of every error row it wrote, on one worker and on several."""
        rows = ["name,h,d1,t,nbar,dbar,fy,fc"]
        for i in range(200000):
            rows.append(f"P{i},{500 + i % 7 * 100},60,120,{8 + i % 9},19,400,{'abc' if i % 7 == 3 else 30}")
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "rows.csv")
            with open(path, "w") as f:
                f.write("\n".join(rows) + "\n")
            for jobs in ("1", "4"):
                with self.subTest(jobs=jobs), tempfile.TemporaryFile() as err:
                    proc = subprocess.Popen([*cli(), "--csv", path, "--jobs", jobs], stdout=subprocess.PIPE,
                                            stderr=err)
                    got = proc.stdout.read(3 << 20)
                    proc.kill()
                    proc.wait()
                    proc.stdout.close()
                    err.seek(0)
                    said = err.read().decode()
                    lines = got.decode().split("\n")[1:-1]  # the header and a line cut short left out
                    failed = [line.split(",")[0] for line in lines if ',error,"row ' in line]
                    self.assertGreater(len(failed), 1000)
                    self.assertLess(len(lines), len(rows) - 1, "the run ended before it was killed")
                    told = re.findall(r"^silinder-cli: row (\d+), fc: \"abc\" is not a number$", said, re.M)
                    told = {f"P{int(r) - 2}" for r in told}
                    self.assertEqual([name for name in failed if name not in told], [])

    def test_bad_job_counts(self):
        for value in ["0", "-2", "1.5", "x", "5000"]:
            with self.subTest(value=value):
                res = run("--csv", "--jobs", value, stdin="h,d1,t,nbar,dbar,fy,fc\n")
                self.assertEqual(res.returncode, 2)
                self.assertIn(b"--jobs takes a whole number of workers", res.stderr)

    @posix_only
    def test_a_pipe_for_the_output_is_widened_where_the_system_allows(self):
        """Standard output that is a pipe is made to hold 1 MiB (F_SETPIPE_SZ, Linux; the usual 64 KiB made
        1 000 000 rows take 2.3 times as long to a pipe as to /dev/null), and the bytes through it are the same."""
        import fcntl
        getsize = getattr(fcntl, "F_GETPIPE_SZ", 1032)
        try:
            with open("/proc/sys/fs/pipe-max-size") as f:
                if int(f.read()) < 1 << 20:
                    self.skipTest("this system caps a pipe under 1 MiB")
        except OSError:
            self.skipTest("not Linux")
        rows = "h,d1,t,nbar,dbar,fy,fc\n" + "500,60,120,12,19,400,30\n" * 2000
        read_end, write_end = os.pipe()
        self.assertEqual(fcntl.fcntl(write_end, getsize), 1 << 16)
        with tempfile.TemporaryFile() as err:
            proc = subprocess.Popen([*cli(), "--csv", "-"], stdin=subprocess.PIPE, stdout=write_end, stderr=err)
            os.close(write_end)
            proc.stdin.write(rows.encode())
            proc.stdin.close()
            got = b""
            while chunk := os.read(read_end, 1 << 16):
                got += chunk
            self.assertEqual(proc.wait(timeout=120), 0)
        size = fcntl.fcntl(read_end, getsize)
        os.close(read_end)
        self.assertEqual(size, 1 << 20)
        self.assertEqual(got, run("--csv", "-", stdin=rows).stdout)

    @posix_only
    def test_progress_only_on_a_terminal(self):
        import pty
        import time
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "rows.csv")
            # Rows enough for a run of two seconds or more, on whatever this
            # build's speed is: the line shows only after the first second.
            count = 200000
            while True:
                with open(path, "w") as f:
                    f.write("h,d1,t,nbar,dbar,fy,fc\n" + "500,60,120,12,19,400,30\n" * count)
                start = time.monotonic()
                piped = run("--csv", "-j", "1", path)
                elapsed = time.monotonic() - start
                self.assertEqual(piped.stderr, b"")
                if elapsed >= 2 or count >= 20000000:
                    break
                count = int(count * 2.5 / max(elapsed, 0.05))
            master, slave = pty.openpty()
            proc = subprocess.Popen([CLI, "--csv", "-j", "1", path], stdout=subprocess.DEVNULL, stderr=slave)
            os.close(slave)
            seen = b""
            while True:
                try:
                    chunk = os.read(master, 4096)
                except OSError:
                    break
                if not chunk:
                    break
                seen += chunk
            proc.wait(timeout=120)
            os.close(master)
            self.assertEqual(proc.returncode, 0)
            self.assertIn(b" rows/s", seen)
            self.assertIn(b"s left", seen)
            self.assertTrue(seen.endswith(b"\r\x1b[K"), seen[-40:])  # the line is cleared at the end


class Drawings(unittest.TestCase):
    def test_a_sheet_per_row_named_after_the_row(self):
        if not can_draw():
            self.skipTest("built without the drawings")
        with tempfile.TemporaryDirectory() as d:
            out = os.path.join(d, "sheets") + "/"
            os.mkdir(out)
            res = run("--csv", "--pdf", out, "--png", out, stdin="name,h,d1,t,nbar,dbar,fy,fc\n"
                      "P1,500,60,120,12,19,400,30\n../../etc/x,400,50,80,20,40,700,20\n,600,50,300,8,22,420,35\n"
                      "P4,0,50,100,12,19,400,30\n")
            self.assertEqual(res.returncode, 1)  # P4 cannot be computed, so has no sheet
            # A name is made safe for a file: no folders, no hidden files.
            self.assertEqual(sorted(os.listdir(out)), ["P1.pdf", "P1.png", "row-4.pdf", "row-4.png",
                                                       "section.._.._etc_x.pdf", "section.._.._etc_x.png"])
            with open(os.path.join(out, "P1.pdf"), "rb") as f:
                self.assertTrue(f.read(5) == b"%PDF-")
            self.assertEqual(res.stderr.decode(), "silinder-cli: row 5: h is 0: the outer diameter must be greater than 0\n")

    def test_one_file_takes_one_section(self):
        if not can_draw():
            self.skipTest("built without the drawings")
        with tempfile.TemporaryDirectory() as d:
            svg = os.path.join(d, "one.svg")
            res = run("--csv", "--svg", svg, "--plot", "pm",
                      stdin="h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n500,60,120,12,19,400,30\n")
            self.assertEqual(res.returncode, 1)
            self.assertIn("row 3: one file takes one section: give a folder", res.stderr.decode())
            with open(svg, "rb") as f:
                self.assertIn(b"<svg", f.read())
            bad = run("--csv", "--plot", "bars", stdin="h,d1,t,nbar,dbar,fy,fc\n")
            self.assertEqual(bad.returncode, 2)


    def test_a_sheet_carries_what_the_csv_gives(self):
        """The batch's sheet shows its row's identity, its properties, its cases with the governing one and the
        verdict, and the numbers the CSV gives for the same section."""
        if not can_draw():
            self.skipTest("built without the drawings")
        header = "name,element,project,engineer,checker,revision,h,d1,t,nbar,dbar,fy,fc,convention,Pu,Mux,Muy\n"
        row = "P7,Pier P7,Tol Cisumdawu,A. Wibowo,R. Santoso,C,600,60,150,12,22,420,35,aci318-19,1500,300,120\n"
        with tempfile.TemporaryDirectory() as d:
            loads = os.path.join(d, "loads.csv")
            with open(loads, "w") as f:
                f.write("section,case,Pu,Mux,Muy\nP7,ULS-2,2500,420,0\nP7,ULS-3,-300,150,150\n")
            out = os.path.join(d, "sheets") + "/"
            res = run("--csv", "--loads", loads, "--cases", os.path.join(d, "cases.csv"), "--pdf", out,
                      stdin=header + row)
            self.assertEqual(res.returncode, 3, res.stderr)
            csv_row = dict(zip(*csv_rows(res.stdout)))
            with open(os.path.join(d, "cases.csv"), newline="") as f:
                cases = {c["case"]: c for c in csv.DictReader(f)}
            text = subprocess.run(["pdftotext", "-layout", os.path.join(out, "P7.pdf"), "-"], capture_output=True,
                                  check=True).stdout.decode()
            ag = math.pi / 4 * (600 ** 2 - 300 ** 2)  # 212 057.5 mm2
            ast = 12 * math.pi / 4 * 22 ** 2           # 4 561.6 mm2
            governing = cases[csv_row["governing_case"]]
            expected = ["Hollow circular RC section: Pier P7", "project Tol Cisumdawu", "engineer A. Wibowo",
                        "checker R. Santoso", "revision C",
                        f"{ag:.0f}", f"{ast:.0f}", f"{100 * ast / ag:.2f}",
                        # The results are the governing case's, as its row of the case table gives them.
                        "Results at the governing case " + csv_row["governing_case"],
                        f"{float(governing['phiMn']):.2f}", f"{float(governing['Mn']):.2f}",
                        "NOT OK \u2014 ratio " + f"{float(csv_row['ratio']):.3f} (case {csv_row['governing_case']})",
                        "Forces: Cc", "residual"]
            for name, c in cases.items():
                expected += [name, f"{float(c['Mc']):.1f}", f"{float(c['phiMn']):.1f}", f"{float(c['ratio']):.3f}"]
            expected.append("Mc = {:.1f} kN-m > \u03c6Mn = {:.1f} kN-m".format(float(governing["Mc"]),
                                                                             float(governing["phiMn"])))
            for e in expected:
                self.assertIn(e, text)
            # Options fill what a row leaves out; the title names the element.
            res = run("--csv", "--pdf", out, "--project", "Bandara", "--element", "Pile 3",
                      stdin="name,h,d1,t,nbar,dbar,fy,fc\nQ1,500,60,120,12,19,400,30\n")
            self.assertEqual(res.returncode, 0, res.stderr)
            text = subprocess.run(["pdftotext", "-layout", os.path.join(out, "Q1.pdf"), "-"], capture_output=True,
                                  check=True).stdout.decode()
            self.assertIn("Hollow circular RC section: Pile 3", text)
            self.assertIn("project Bandara", text)


class SheetFiles(unittest.TestCase):
    """Sheets and drawings lose nothing: every section its own file, every failure said, nothing half-written,
    nothing written over an input or outside the folder asked for."""
    ROW = "500,60,120,12,19,400,30"

    def setUp(self):
        if not can_draw():
            self.skipTest("built without the drawings")
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)
        self.d = self.dir.name

    def path(self, *parts):
        return os.path.join(self.d, *parts)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)
        return self.path(name)

    def complete_pdf(self, path):
        with open(path, "rb") as f:
            data = f.read()
        return data.startswith(b"%PDF-") and data.rstrip().endswith(b"%%EOF")

    def test_every_section_its_own_file(self):
        names = ["dup", "dup", "a:b", "a/b", "\u67f1\u5b50", "\u6865\u58a9", "DUP", "x" * 150, "x" * 150 + "y"]
        rows = "name,h,d1,t,nbar,dbar,fy,fc\n" + "".join(f"{n},{self.ROW}\n" for n in names)
        res = run("--csv", "--pdf", self.path("out") + "/", stdin=rows)
        self.assertEqual(res.returncode, 0, res.stderr)
        files = sorted(os.listdir(self.path("out")))
        self.assertEqual(len(files), len(names))  # nine sections, nine sheets
        for wanted in ["dup.pdf", "dup-2.pdf", "DUP-3.pdf", "a_b.pdf", "a_b-2.pdf",
                       "\u67f1\u5b50.pdf", "\u6865\u58a9.pdf"]:
            self.assertIn(wanted, files)
        self.assertIn("row 3: an earlier section's sheet is named dup; this one's is dup-2", res.stderr.decode())
        # The same file twice in two folders: two sheets, each naming its own input.
        for folder in ["a", "b"]:
            os.mkdir(self.path(folder))
            self.write(os.path.join(folder, "pier.txt"), "500,60,120,12,19\r\n400,30\r\n")
        res = run(self.path("a", "pier.txt"), self.path("b", "pier.txt"), "--pdf", self.path("two") + "/")
        self.assertEqual(res.returncode, 0, res.stderr)
        self.assertEqual(sorted(os.listdir(self.path("two"))), ["pier-2.pdf", "pier.pdf"])
        for sheet, source in [("pier.pdf", "a"), ("pier-2.pdf", "b")]:
            text = subprocess.run(["pdftotext", self.path("two", sheet), "-"], capture_output=True).stdout.decode()
            # The sheet's font joins ff, fi, fl, ffi and ffl: a temporary folder's random name may hold them.
            text = unjoined(text)
            self.assertIn("input " + self.path(source, "pier.txt"), text)

    @posix_only
    def test_a_failed_write_is_an_error_and_leaves_nothing(self):
        import resource
        import signal

        def small_disk():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (32000, 32000))
        rows = "name,h,d1,t,nbar,dbar,fy,fc\n" + "".join(f"p{i},{500 + 100 * i},60,120,{8 + i},19,400,30\n"
                                                         for i in range(12))
        out = self.path("full") + "/"
        res = capture([*cli(), "--csv", "--pdf", out], input=rows.encode(), preexec_fn=small_disk, timeout=120)
        self.assertEqual(res.returncode, 1)
        messages = res.stderr.decode().splitlines()
        self.assertTrue(messages, "no failure reported")
        for m in messages:
            self.assertRegex(m, r"^silinder-cli: row \d+: cannot write .*full/p\d+\.pdf: File too large$")
        written = os.listdir(self.path("full"))
        self.assertEqual(len(written) + len(messages), 12)
        for name in written:  # whole, or not there; no temporary left
            self.assertTrue(self.complete_pdf(self.path("full", name)), name)
        for target in ["/dev/full", "/dev/null"]:
            res = run(self.write("p.txt", "500,60,120,12,19\r\n400,30\r\n"), "--pdf", target)
            self.assertEqual(res.returncode, 2)
            self.assertIn("cannot write " + target + ": it is not a regular file", res.stderr.decode())
        # The table of cases never goes to standard output: its message does not offer it.
        res = run(self.write("p.txt", "500,60,120,12,19\r\n400,30\r\n"), "--convention", "aci318-19", "--Mux", "10",
                  "--cases", "/dev/full")
        self.assertEqual(res.returncode, 2)
        self.assertIn("cannot write /dev/full: it is not a regular file (give a file)", res.stderr.decode())

    @posix_only
    def test_a_killed_run_leaves_every_sheet_whole(self):
        import signal
        import time
        rows = "name,h,d1,t,nbar,dbar,fy,fc\n" + "".join(f"p{i},{500 + 10 * i},60,120,12,19,400,30\n"
                                                         for i in range(60))
        csv_path = self.write("piers.csv", rows)
        out = self.path("sheets") + "/"
        self.assertEqual(run("--csv", csv_path, "--pdf", out).returncode, 0)  # good sheets, then re-made
        for delay in [0.3, 0.6, 0.9]:
            proc = subprocess.Popen([*cli(), "--csv", csv_path, "--pdf", out], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
            time.sleep(delay)
            proc.send_signal(signal.SIGKILL)
            proc.wait()
            for name in os.listdir(self.path("sheets")):
                if not name.startswith("."):
                    self.assertTrue(self.complete_pdf(self.path("sheets", name)), name)
        # Each sheet's row is out as soon as the sheet is: a killed run loses none of them (but the
        # one that may be between its sheet and its row at the kill).
        # The run is killed once it has made a given number of sheets, not after a given time: a slow
        # machine (or the sanitizers) may not have made one in a second.
        def finished(folder):
            return [n for n in os.listdir(folder) if not n.startswith(".")] if os.path.isdir(folder) else []
        for made in [1, 5]:
            folder = self.path(f"killed-{made}")
            with open(folder + ".csv", "wb") as rows_out:
                proc = subprocess.Popen([*cli(), "--csv", csv_path, "--pdf", folder + "/"], stdout=rows_out,
                                        stderr=subprocess.DEVNULL)
                deadline = time.monotonic() + 120
                while len(finished(folder)) < made and proc.poll() is None and time.monotonic() < deadline:
                    time.sleep(0.005)
                proc.send_signal(signal.SIGKILL)
                proc.wait()
            sheets = finished(folder)
            with open(folder + ".csv", "rb") as f:
                rows_written = max(len(f.read().splitlines()) - 1, 0)
            self.assertGreaterEqual(len(sheets), made)
            self.assertGreaterEqual(rows_written, len(sheets) - 1, made)
            for name in sheets:
                self.assertTrue(self.complete_pdf(os.path.join(folder, name)), name)

    # A library put before the C library's that refuses to give a path holding REFUSE_NAME a name, as a
    # full folder or a quota would: the file is written and synced, and then cannot take its place.
    REFUSE_C = r"""
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
static int refused(const char* path)
{
    const char* name = getenv("REFUSE_NAME");
    return name && path && strstr(path, name);
}
int linkat(int from_dir, const char* from, int to_dir, const char* to, int flags)
{
    if (refused(to)) {
        errno = ENOSPC;
        return -1;
    }
    int (*real)(int, const char*, int, const char*, int) = dlsym(RTLD_NEXT, "linkat");
    return real(from_dir, from, to_dir, to, flags);
}
int rename(const char* from, const char* to)
{
    if (refused(to)) {
        errno = ENOSPC;
        return -1;
    }
    int (*real)(const char*, const char*) = dlsym(RTLD_NEXT, "rename");
    return real(from, to);
}
"""

    @posix_only
    def test_a_sheet_that_cannot_take_its_place_fails_its_row(self):
        # Workers draw ahead of the rows, and the writer puts each sheet in place just before its row: one
        # that cannot take its place there fails its row as drawing it would have, for any number of workers.
        if sanitized() or not shutil.which("cc"):
            self.skipTest("a library before the sanitizers' runtime, or no C compiler")
        shim = self.path("refuse.so")
        c_file = self.write("refuse.c", self.REFUSE_C)
        subprocess.run(["cc", "-shared", "-fPIC", "-o", shim, c_file, "-ldl"], check=True)
        env = dict(os.environ, LD_PRELOAD=shim, REFUSE_NAME="fails.pdf")
        names = ["a", "b", "fails", "d", "e"]
        checked = "name,h,d1,t,nbar,dbar,fy,fc\n" + "".join(f"{n},{500 + 20 * i},60,120,12,19,400,30\n"
                                                           for i, n in enumerate(names))
        designed = "name,h,d1,t,fy,fc,convention,Pu,Mu\n" + "".join(
            f"{n},{1500 - 50 * i},75,225,420,35,aci318-19,2000,{3000 - 200 * i}\n" for i, n in enumerate(names))
        for mode, rows, extra in [("check", checked, ()), ("design", designed, ("--design",))]:
            outputs = set()
            for jobs in ["1", "4"]:
                with self.subTest(mode=mode, jobs=jobs):
                    folder = self.path(f"{mode}-{jobs}")
                    csv_path = self.write(f"{mode}.csv", rows)
                    res = capture([*cli(), "--csv", csv_path, *extra, "--pdf", folder + "/", "-j", jobs], env=env)
                    why = f"row 4: cannot write {folder}/fails.pdf: No space left on device"
                    self.assertEqual(res.returncode, 1, res.stderr)
                    self.assertIn(why, res.stderr.decode())
                    self.assertEqual(sorted(os.listdir(folder)), ["a.pdf", "b.pdf", "d.pdf", "e.pdf"])
                    for name in os.listdir(folder):
                        self.assertTrue(self.complete_pdf(os.path.join(folder, name)), name)
                    if mode == "check":
                        table = list(csv.DictReader(io.StringIO(res.stdout.decode())))
                        self.assertEqual([r["name"] for r in table], names)
                        self.assertEqual([r["error"] for r in table], ["", "", why, "", ""])
                        self.assertTrue(all(r["Mn"] for r in table if r["name"] != "fails"))
                    else:
                        # The design is chosen and written; its sheet's failure is said beside it.
                        self.assertIn(",fails,", res.stdout.decode().replace("\n", ","))
                    outputs.add((res.stdout.replace(folder.encode(), b"OUT"), res.stderr.replace(folder.encode(), b"OUT")))
            self.assertEqual(len(outputs), 1, mode)

    @posix_only
    def test_a_drawing_process_that_ends_fails_one_row(self):
        # Sheets drawn by several workers are drawn in processes of their own. One killed midway fails the
        # record it had with the reason; its worker draws the rest itself, and every other row and sheet is
        # as a run undisturbed gives.
        if not os.path.isdir("/proc/self/task"):
            self.skipTest("no /proc to find the drawing processes in")
        rows = "name,h,d1,t,nbar,dbar,fy,fc\n" + "".join(f"p{i},{500 + 10 * i},60,120,12,19,400,30\n"
                                                         for i in range(40))
        csv_path = self.write("piers.csv", rows)
        # Qt orders some of a PDF's objects by a hash: one seed makes two runs' sheets the same bytes.
        env = dict(os.environ, QT_HASH_SEED="0")
        whole = run("--csv", csv_path, "--pdf", self.path("whole") + "/", "-j", "2", env=env)
        self.assertEqual(whole.returncode, 0, whole.stderr)

        def drawing_processes(pid):
            found = []
            for entry in os.listdir("/proc"):
                try:
                    with open(f"/proc/{entry}/stat") as f:
                        if int(f.read().rsplit(")", 1)[1].split()[1]) == pid:
                            found.append(int(entry))
                except (OSError, ValueError, IndexError):
                    pass
            return found
        folder = self.path("killed")
        proc = subprocess.Popen([*cli(), "--csv", csv_path, "--pdf", folder + "/", "-j", "2"],
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        deadline = time.monotonic() + 60
        children = []
        while proc.poll() is None and time.monotonic() < deadline:
            children = drawing_processes(proc.pid)
            sheets = os.listdir(folder) if os.path.isdir(folder) else []
            if len(children) == 2 and sheets:
                break
            time.sleep(0.002)
        if len(children) != 2 or proc.poll() is not None:
            proc.kill()
            proc.communicate()
            self.skipTest("the run drew in threads, or ended before a process could be stopped")
        os.kill(children[0], signal.SIGKILL)
        out, err = proc.communicate(timeout=120)
        table = list(csv.DictReader(io.StringIO(out.decode())))
        failed = [r for r in table if r["error"]]
        # A process killed with a record fails it; one killed between two is not given the next.
        self.assertLessEqual(len(failed), 1, failed)
        self.assertEqual(proc.returncode, 1 if failed else 0, err)
        self.assertEqual([r["name"] for r in table], [f"p{i}" for i in range(40)])
        good = list(csv.DictReader(io.StringIO(whole.stdout.decode())))
        for r, g in zip(table, good):
            if not r["error"]:
                self.assertEqual(r, g)
        for f in failed:
            why = f"row {table.index(f) + 2}: cannot draw its sheet: its drawing process ended by signal 9"
            self.assertEqual(f["error"], why)
            self.assertIn(why, err.decode())
        made = sorted(os.listdir(folder))
        self.assertEqual(made, sorted(f"{r['name']}.pdf" for r in table if not r["error"]))
        for name in made:
            with open(os.path.join(folder, name), "rb") as a, open(self.path("whole", name), "rb") as b:
                self.assertEqual(self.without_date(a.read()), self.without_date(b.read()), name)

    @staticmethod
    def without_date(pdf):
        return re.sub(rb"CreationDate \(D:[0-9Z+\-']*\)", b"", pdf)

    @posix_only
    def test_never_over_an_input(self):
        pier = self.write("p.txt", "500,60,120,12,19\r\n400,30\r\n")
        batch = self.write("piers.csv", "h,d1,t,nbar,dbar,fy,fc\n" + self.ROW + "\n")
        os.symlink(pier, self.path("link.pdf"))
        os.link(batch, self.path("hard.pdf"))
        self.write("default.txt", "500,60,120,12,19\r\n400,30\r\n")
        cases = [((pier, "--pdf", pier), pier), ((pier, "--svg", self.path("link.pdf")), pier),
                 (("--csv", batch, "--pdf", batch), batch), (("--csv", batch, "--png", self.path("hard.pdf")), batch),
                 (("--svg", "default.txt"), self.path("default.txt"))]
        for args, victim in cases:
            with self.subTest(args=args):
                with open(victim, "rb") as f:
                    before = f.read()
                res = run(*args, cwd=self.d)
                self.assertEqual(res.returncode, 2)
                self.assertIn("is one of the inputs; it is not written over", res.stderr.decode())
                with open(victim, "rb") as f:
                    self.assertEqual(f.read(), before)

    @posix_only
    def test_a_folder_target_stays_inside_the_folder(self):
        victim = self.write("victim", "keep")
        os.mkdir(self.path("out"))
        os.symlink("../victim", self.path("out", "pier.pdf"))
        pier = self.write("pier.txt", "500,60,120,12,19\r\n400,30\r\n")
        res = run(pier, "--pdf", self.path("out") + "/")
        self.assertEqual(res.returncode, 1)
        self.assertIn("out/pier.pdf: it is a symbolic link, which is left as it is", res.stderr.decode())
        with open(victim, "rb") as f:
            self.assertEqual(f.read(), b"keep")
        self.assertTrue(os.path.islink(self.path("out", "pier.pdf")))
        # A file the user names may be a link to a regular file: that file is written.
        res = run(pier, "--pdf", self.path("out", "pier.pdf"))
        self.assertEqual(res.returncode, 0, res.stderr)
        with open(victim, "rb") as f:
            self.assertTrue(f.read().startswith(b"%PDF-"))

    @posix_only
    def test_a_fifo_is_refused_at_once(self):
        fifo = self.path("fifo")
        os.mkfifo(fifo)
        res = run(self.write("p.txt", "500,60,120,12,19\r\n400,30\r\n"), "--pdf", fifo)
        self.assertEqual(res.returncode, 2)
        self.assertIn("it is not a regular file", res.stderr.decode())
        # Standard output takes one drawing, and nothing else.
        res = run(self.path("p.txt"), "--svg", "-")
        self.assertEqual(res.returncode, 0, res.stderr)
        self.assertTrue(res.stdout.startswith(b"<?xml"), res.stdout[:40])

    def test_the_help_says_what_is_written(self):
        self.assertNotIn("never writes a file", run("--help").stdout.decode())


class Memory(unittest.TestCase):
    @posix_only
    def test_output_in_flight_is_bounded_at_every_job_count(self):
        if sanitized() or not os.path.exists("/usr/bin/time"):
            self.skipTest("the sanitizers' own memory, or no GNU time")
        # 20 000 carried columns: each JSON row is some 300 KB for 40 KB read.
        columns = 20000
        header = "h,d1,t,nbar,dbar,fy,fc," + ",".join(f"c{i}" for i in range(columns)) + "\n"
        row = "500,60,120,12,19,400,30," + "," * (columns - 1) + "\n"
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "wide.csv")
            with open(path, "w") as f:
                f.write(header + row * 600)
            for jobs in ["1", "4", "64"]:
                with self.subTest(jobs=jobs):
                    # GNU time reports the run's own peak, in KB.
                    res = subprocess.run(["/usr/bin/time", "-f", "%M", CLI, "--csv", "--json", "-j", jobs, path],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
                    self.assertEqual(res.returncode, 0)
                    peak = int(res.stderr.decode().split()[-1])
                    self.assertLess(peak, 100 * 1024, f"{peak} KB")


class Json(unittest.TestCase):
    def test_objects_read_back_and_numbers_round_trip(self):
        table = csv_rows(run("--csv", os.path.join(DATA, "piers.csv")).stdout)[1:]
        res = run("--csv", "--json", os.path.join(DATA, "piers.csv"))
        objects = [json.loads(line) for line in res.stdout.decode().splitlines()]
        self.assertEqual(len(objects), 6)
        for obj, row in zip(objects, table):
            with self.subTest(row=row):
                self.assertEqual(list(obj), INPUTS + DESIGN_INPUTS + ["pier", "note"] + RESULT_KEYS)
                self.assertEqual(obj["pier"], row[0])
                mn, kondisi, c, cc, y0, trials = row[9:15]
                if obj["status"] == "ok":
                    self.assertIsNone(obj["error"])
                    # The same doubles as the CSV's shortest texts.
                    self.assertEqual([obj["Mn"], obj["c"], obj["Cc"], obj["y0"]], [float(mn), float(c), float(cc), float(y0)])
                    self.assertEqual(obj["kondisi"], kondisi)
                    if obj["layers"]:  # the window's solver: its trials and layers
                        self.assertEqual(obj["trials"], int(trials))
                        self.assertEqual(len(obj["layers"]), int(obj["n_layer"]))
                        self.assertEqual(list(obj["layers"][0]), ["di", "As", "Fs", "strain"])
                        force = -obj["Cc"] + sum(layer["Fs"] for layer in obj["layers"])
                    else:  # the design engine: its bars, grouped by depth
                        self.assertIsNone(obj["trials"])
                        self.assertEqual(sum(g["bars"] for g in obj["bars"]), obj["nbar"])
                        force = -obj["Cc"] + sum(g["Fs"] for g in obj["bars"])
                    self.assertLess(abs(force), 1e-3)
                else:
                    self.assertIsNone(obj["Mn"])
                    self.assertEqual(obj["layers"], [])
                    self.assertTrue(obj["error"].startswith("row "))
        self.assertEqual(objects[0]["h"], 500)
        self.assertEqual(objects[0]["fc"], 30)

    def test_non_finite_inputs_are_null(self):
        res = run("--csv", "--json", stdin="h,d1,t,nbar,dbar,fy,fc\n1e999,60,120,12,19,400,30\n")
        obj = json.loads(res.stdout)
        self.assertIsNone(obj["h"])
        self.assertEqual(obj["status"], "error")
        self.assertEqual(obj["error"], "row 2: h is inf: every input must be a finite number")

    def test_files_as_json(self):
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "default.txt"), "wb") as f:
                f.write(b"500,60,120,12,19\r\n400,30\r\n")
            obj = json.loads(run("--json", cwd=d).stdout)
            self.assertEqual(obj["status"], "ok")
            self.assertEqual(obj["kondisi"], "** Under - Reinforced Section **")
            self.assertEqual(obj["trials"], 35)


class Files(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def write(self, name, data):
        path = os.path.join(self.dir.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def test_report_of_default_txt(self):
        self.write("default.txt", b"500,60,120,12,19\r\n400,30\r\n")
        before = sorted(os.listdir(self.dir.name))
        res = run(cwd=self.dir.name)
        self.assertEqual(res.returncode, 0)
        text = res.stdout.decode()
        for expected in ["default.txt", "outer diameter", "242.04 kN-m", "(242.04035390292225)",
                         "** Under - Reinforced Section **", "neutral-axis depth", "trials", "35",
                         "layer     di (mm)"]:
            self.assertIn(expected, text)
        self.assertEqual(len([l for l in text.splitlines() if l.startswith("      ")]), 6)  # six layers
        self.assertEqual(sorted(os.listdir(self.dir.name)), before)  # writes nothing

    def test_several_files_and_their_errors(self):
        good = self.write("a.txt", b"500,60,120,12,19\r\n400,30\r\n")
        short = self.write("b.txt", b"500,60,120\r\n")
        res = run(good, short)
        self.assertEqual(res.returncode, 1)
        self.assertIn("b.txt: found 3 numbers of 7, nbar is missing", res.stderr.decode())
        self.assertIn("242.04", res.stdout.decode())
        missing = run(good, os.path.join(self.dir.name, "none.txt"))
        self.assertEqual(missing.returncode, 2)
        self.assertIn("none.txt: no such file", missing.stderr.decode())

    def test_same_output_under_a_comma_locale(self):
        name = comma_locale()
        if not name:
            self.skipTest("no de_DE.UTF-8 locale")
        self.write("default.txt", b"500,62.5,120,12,19\r\n400,30\r\n")
        env = dict(os.environ, LC_ALL=name, LANG=name)
        for args in [(), ("--json",), ("--csv", os.path.join(DATA, "piers.csv"))]:
            with self.subTest(args=args):
                self.assertEqual(run(*args, cwd=self.dir.name, env=env).stdout,
                                 run(*args, cwd=self.dir.name).stdout)


class Reproducers(unittest.TestCase):
    """Inputs a careless or hostile user gave, each with its sound behaviour: a clear message that names the
    input, the exit status the help gives, nothing written that is not whole, no output over another."""
    SECTION = "h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n"

    def test_refused_before_anything_is_written(self):
        cases = [
            ("an unclosed quote in the header", ["--csv", "-"], 'h,d1,t,nbar,dbar,fy,fc,"note\n500,60,120,12,19,400,30,x\n',
             "the header line opens a quote that is never closed"),
            # Found by the batch's fuzz target: the quote opens only under the header's own separator,
            # and the header, written back, then swallowed the rows.
            ("an unclosed quote in a header of semicolons", ["--csv", "-"],
             'h;d1;t;nbar;dbar;fy;fc;"note\n500;60;120;12;19;400;30;x\n',
             "the header line opens a quote that is never closed"),
            # The reader takes a quote after a byte-order mark as an ordinary character; the header, the mark
            # gone, opens it.
            ("an unclosed quote after a byte-order mark", ["--csv", "-"],
             '\ufeff"h,d1,t,nbar,dbar,fy,fc\n500,60,120,12,19,400,30\n',
             "the header line opens a quote that is never closed"),
            ("one file for two outputs", ["p.txt", "--pdf", "X.out", "--svg", "X.out"], None,
             "--pdf X.out and --svg X.out name one file"),
            ("one file through another path", ["p.txt", "--pdf", "X.out", "--svg", "./X.out"], None,
             "--pdf X.out and --svg ./X.out name one file"),
            ("the case table over a sheet", ["p.txt", "--cases", "X.out", "--pdf", "X.out", "--Mu", "5"], None,
             "--pdf X.out and --cases X.out name one file"),
            ("the case table on standard output", ["p.txt", "--cases", "-", "--Mu", "5"], None,
             "--cases takes a file, not -"),
            ("the loads from standard input", ["--csv", "-", "--loads", "-"], self.SECTION,
             "--loads takes a file, not -"),
        ]
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "p.txt"), "w") as f:
                f.write("500,60,120,12,19\n400,30\n")
            for what, args, stdin, message in cases:
                with self.subTest(what):
                    if "--pdf" in args and not can_draw():
                        continue
                    res = run(*args, stdin=stdin, cwd=d)
                    self.assertEqual((res.returncode, res.stdout), (2, b""), res.stderr)
                    self.assertIn(message, res.stderr.decode())
                    self.assertFalse(os.path.exists(os.path.join(d, "X.out")))

    def test_rows_and_cases_refused_by_name(self):
        header = "name,h,d1,t,nbar,dbar,fy,fc,pc_n,pc_d,pc_pcd,pc_area,sigma_ce,convention\n"
        pile = "600,50,100,0,0,400,52,24,9.2"
        rows = [("A", "500,-60,120,12,19,400,30,,,,,,aci318-19", "d1 is -60: the bar centres must lie inside the section"),
                ("B", pile + ",-400,,7.9,aci318-19", "pc_pcd is -400: the PC bars' circle must have a diameter"),
                ("C", pile + ",,-64,7.9,aci318-19", "pc_area is -64: the PC bars' area must be greater than 0"),
                ("D", "600,50,100,0,0,400,52,-14,9.2,,,7.9,aci318-19", "pc_n is -14: the PC bars are a whole number")]
        res = run("--csv", stdin=header + "".join(f"{n},{r}\n" for n, r, _ in rows))
        self.assertEqual(res.returncode, 1, res.stderr)
        got = [dict(zip(csv_rows(res.stdout)[0], r)) for r in csv_rows(res.stdout)[1:]]
        for row, (name, _, message) in zip(got, rows):
            with self.subTest(name):
                self.assertEqual(row["status"], "error")
                self.assertIn(message, row["error"])

    def test_every_case_is_checked_once_or_said_why_not(self):
        with tempfile.TemporaryDirectory() as d:
            sections = os.path.join(d, "s.csv")
            with open(sections, "w") as f:
                f.write("name,h,d1,t,nbar,dbar,fy,fc\n3,500,60,120,12,19,400,30\nX,500,60,120,12,19,400,30\n"
                        "Y,500,60,120,12,19,400,abc\nZ,500,60,300,12,19,400,30\n")
            loads = os.path.join(d, "l.csv")
            with open(loads, "w") as f:
                f.write("section,case,Pu,Mu\n3,A,100,50\nY,B,100,50\nZ,C,100,50\n")
            table = os.path.join(d, "c.csv")
            res = run("--csv", sections, "--loads", loads, "--cases", table)
            self.assertEqual(res.returncode, 1)
            # "3" is the first row's name and the third row's number: ambiguous, and said so.
            self.assertIn('section: "3" names 2 sections of the input', res.stderr.decode())
            with open(table, newline="") as f:
                rows = list(csv.reader(f))
            checked = [dict(zip(rows[0], r)) for r in rows[1:]]
            unchecked = {c["case"]: c["error"] for c in checked if c["status"] == "error" and c["case"]}
            self.assertEqual(unchecked, {"B": 'the section cannot be checked: row 4, fc: "abc" is not a number',
                                         "C": "the section cannot be checked: t is 300: the wall thickness must "
                                              "not exceed h/2 = 250"})
        # A loads file names its section once, and a section's case once; a header's name as it is written.
        with tempfile.TemporaryDirectory() as d:
            sections = os.path.join(d, "s.csv")
            with open(sections, "w") as f:
                f.write(self.SECTION)
            for loads, code, message in [("section,section,case,Pu,Mu\n2,2,A,1,1\n", 2,
                                          "the header names the column section twice"),
                                         ("section,case,Pu,Mu\n2,A,1,1\n2,A,2,2\n", 1,
                                          'row 3, case: "A" is already a case of "2" (row 2)'),
                                         # A section of many cases finds its names by a table of them.
                                         ("section,case,Pu,Mu\n" + "".join(f"2,C{i},1,1\n" for i in range(300))
                                          + "2,C77,1,1\n", 1, 'row 302, case: "C77" is already a case of "2" (row 79)'),
                                         ("section,case,Pu,MUX,mux\n2,A,1,1,1\n", 2,
                                          "the header names the column Mux twice")]:
                with self.subTest(loads=loads):
                    path = os.path.join(d, "l.csv")
                    with open(path, "w") as f:
                        f.write(loads)
                    res = run("--csv", sections, "--loads", path)
                    self.assertEqual(res.returncode, code, res.stderr)
                    self.assertIn(message, res.stderr.decode())
        # A row's own case with an empty Pu is no case at Pu = 0.
        res = run("--csv", stdin="h,d1,t,nbar,dbar,fy,fc,convention,Pu,Mux\n500,60,120,12,19,400,30,aci318-19,,50\n")
        self.assertEqual(res.returncode, 1)
        self.assertEqual(dict(zip(*csv_rows(res.stdout)))["error"], "row 2, Pu: the cell is empty")

    def test_no_result_that_is_not_a_finite_number_is_ok(self):
        """Forces of very different sizes leave no equilibrium to the precision of the numbers: an error, never
        a row with c = inf or eps_t = inf, or fy 1e14's Mn 392 where the section's is 411."""
        rows = ["500,60,120,12,19,1e15,30", "500,60,120,12,19,400,1e15", "1e15,60,120,12,19,400,30",
                "500,60,120,12,1e-9,400,30", "500,60,120,12,19,1e14,30"]
        res = run("--csv", "--json", stdin="h,d1,t,nbar,dbar,fy,fc,convention\n" +
                  "".join(r + ",silinder\n" for r in rows))
        self.assertEqual(res.returncode, 1)
        for line, row in zip(res.stdout.decode().splitlines(), rows):
            with self.subTest(row=row):
                obj = json.loads(line)
                self.assertEqual(obj["status"], "error", obj)
                self.assertIsNone(obj["Mn"])
        huge = run("--csv", "-", "--Mux", "1.7e308", "--Muy", "1.7e308", "--convention", "aci318-19",
                   stdin=self.SECTION)
        self.assertEqual(huge.returncode, 1)
        row = dict(zip(*csv_rows(huge.stdout)))
        self.assertEqual((row["ratio"], row["status"]), ("", "error"))
        self.assertIn("Mu = sqrt(Mux^2 + Muy^2) is beyond the range of numbers", row["error"])

    def test_a_number_on_the_sheet_never_wraps(self):
        """Slender cases' delta stay whole in their cells (1.36 with 6 on the next line was read as 8246.21.36);
        every slender case's magnification is on the sheet; the diagram's caption names its ratio."""
        if not can_draw():
            self.skipTest("a build without the drawings")
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "sl.txt"), "w") as f:
                f.write("600,60,150,12,22\n420,35\n")
            with open(os.path.join(d, "l.csv"), "w") as f:
                f.write("section,case,Pu,Mux,Muy\nsl.txt,A,1500,80,40\nsl.txt,B,2000,150,0\n")
            res = run("sl.txt", "--convention", "aci318-19", "--lu", "9000", "--loads", "l.csv", "--cases", "c.csv",
                      "--pdf", "sl.pdf", cwd=d)
            self.assertEqual(res.returncode, 3, res.stderr)
            with open(os.path.join(d, "c.csv"), newline="") as f:
                deltas = [f"{float(c['delta']):.3f}" for c in csv.DictReader(f)]
            text = subprocess.run(["pdftotext", "-layout", os.path.join(d, "sl.pdf"), "-"], capture_output=True,
                                  check=True).stdout.decode()
            for delta in deltas:
                self.assertRegex(text, r"\s" + re.escape(delta) + r"\s")
            # Every slender case's magnification, the governing one's with its clauses, the other's a line.
            self.assertIn("The other slender cases' magni", text)
            self.assertRegex(text, r"A: k lu/r = \d+\.\d > 22\.0, Pc = \d+\.\d kN, Cm = 1\.000, M2 = 89\.4 kN-m")
            # A lower least ratio given is among the sheet's inputs.
            res = run("sl.txt", "--convention", "aci318-19", "--rho-min", "0.005", "--pdf", "r.pdf", cwd=d)
            self.assertEqual(res.returncode, 0, res.stderr)
            rho = subprocess.run(["pdftotext", "-layout", os.path.join(d, "r.pdf"), "-"], capture_output=True,
                                 check=True).stdout.decode()
            self.assertRegex(rho, r"\nrho_min +0\.005 ")
            # A case beyond the design curve's axial range: the caption names the ratio it gives.
            with open(os.path.join(d, "l.csv"), "w") as f:
                f.write("section,case,Pu,Mux,Muy\nsl.txt,A,1500,80,40\nsl.txt,C,6000,10,0\n")
            res = run("sl.txt", "--convention", "aci318-19", "--loads", "l.csv", "--pdf", "c.pdf", cwd=d)
            self.assertEqual(res.returncode, 3, res.stderr)
            text = subprocess.run(["pdftotext", "-layout", os.path.join(d, "c.pdf"), "-"], capture_output=True,
                                  check=True).stdout.decode()
            self.assertRegex(text, r"governing case C: Pu = 6000\.0 kN, Mc = 10\.0 kN-m, ratio Pu/\u03c6Pn,max \d\.\d{3}")

    def test_a_file_is_read_as_the_store_writes_it(self):
        """Five numbers, then two: a file that leaves dbar out is not read with fy as dbar."""
        with tempfile.TemporaryDirectory() as d:
            for text, message in [("800,60,200,16\n420,30,30\n", "line 1 has 4 numbers; h,d1,t,nbar,dbar are 5"),
                                  ("800,60,200,16\n420,30\n", "line 1 has 4 numbers; h,d1,t,nbar,dbar are 5"),
                                  ("800,60,200,16,19\n420,30,1\n", "line 2 has more than 2 numbers; fy,fc are 2")]:
                with self.subTest(text=text):
                    with open(os.path.join(d, "p.txt"), "w") as f:
                        f.write(text)
                    res = run("p.txt", "--convention", "aci318-19", "--N", "1000", "--Mu", "500", cwd=d)
                    self.assertEqual(res.returncode, 1, res.stderr)
                    self.assertEqual(res.stderr.decode(), "silinder-cli: p.txt: " + message + "\n")
                    self.assertNotIn(b"Mn ", res.stdout)

    def test_messages_that_help(self):
        """A misspelt option, column or convention gets the nearest name; names are read without regard to case."""
        cases = [(["--convnetion", "aci318-19"], None, "unknown option --convnetion (see silinder-cli --help); "
                                                       "did you mean --convention?"),
                 (["--csv", "-"], "h,d1,t,nbars,dbar,fy,fc\n", "the header has no column nbar (it needs "
                                                                "h,d1,t,nbar,dbar,fy,fc); did you mean nbars?"),
                 (["--csv", "-", "--convention", "aci318-91"], self.SECTION,
                  '"aci318-91" is not a convention (silinder, aci318-19, sni2847-2019); did you mean aci318-19?'),
                 # A blank column is no name to suggest ("did you mean ?" before).
                 (["--csv", "-"], ";d1;t;nbar;dbar;fy;fc\n", "the header has no column h (it needs "
                                                             "h,d1,t,nbar,dbar,fy,fc); did you mean t?\n")]
        for args, stdin, message in cases:
            with self.subTest(args=args):
                res = run(*args, stdin=stdin)
                self.assertEqual(res.returncode, 2)
                self.assertIn(message, res.stderr.decode())
        res = run("--csv", "--json", stdin="h,d1,t,nbar,dbar,fy,fc,convention,ties,pc_class,ei,transverse\n"
                                             "500,60,120,12,19,400,30,ACI318-19,Spiral,none,B,Yes\n")
        self.assertEqual(res.returncode, 0, res.stderr)
        obj = json.loads(res.stdout)
        self.assertEqual([obj[k] for k in ("convention", "ties", "pc_class", "ei", "transverse")],
                         ["aci318-19", "spiral", "none", "b", "yes"])

    def test_a_drawings_title_is_well_formed_xml(self):
        if not can_draw():
            self.skipTest("a build without the drawings")
        with tempfile.TemporaryDirectory() as d:
            with open(os.path.join(d, "R&D pier.txt"), "w") as f:
                f.write("500,60,120,12,19\n400,30\n")
            res = run("R&D pier.txt", "--svg", "o.svg", cwd=d)
            self.assertEqual(res.returncode, 0, res.stderr)
            import xml.dom.minidom
            title = xml.dom.minidom.parse(os.path.join(d, "o.svg")).getElementsByTagName("title")[0]
            self.assertEqual(title.firstChild.data, "silinder: R&D pier")
            # An identity text of several lines reads as one line of words, whole; no control character
            # reaches the sheet or its title.
            res = run("R&D pier.txt", "--pdf", "o.pdf", "--project", "line1\nline2\nline3", "--element",
                      "P\x01 12", cwd=d)
            self.assertEqual(res.returncode, 0, res.stderr)
            text = subprocess.run(["pdftotext", os.path.join(d, "o.pdf"), "-"], capture_output=True).stdout.decode()
            self.assertIn("line1 line2 line3", text)
            info = subprocess.run(["pdfinfo", os.path.join(d, "o.pdf")], capture_output=True).stdout.decode()
            self.assertIn("Title:           silinder: P  12", info)


class Usage(unittest.TestCase):
    def test_help_explains_every_option(self):
        res = run("--help")
        self.assertEqual(res.returncode, 0)
        for option in ["--csv", "--json", "--help", "--version", "example"]:
            self.assertIn(option, res.stdout.decode())

    def test_version(self):
        self.assertTrue(run("--version").stdout.startswith(b"silinder-cli "))

    def test_an_option_for_another_kind_of_run_is_refused(self):
        # Nothing given is silently left unused: each option shapes the kinds of run it names.
        cases = [(["--bars", "25"], "--bars is for --design: give it"),
                 (["--max-arrangements", "5"], "--max-arrangements is for --design: give it"),
                 (["--mixed-sizes"], "--mixed-sizes is for --design: give it"),
                 (["--mphi", "--cases", "c.csv"], "--cases does not go with --mphi (it is for a check or --design)"),
                 (["--mphi", "--Mu", "100"], "--Mu does not go with --mphi"),
                 (["--pm", "--Mux", "100"], "--Mux does not go with --pm"),
                 (["--pm", "--loads", "l.csv"], "--loads does not go with --pm"),
                 (["--design", "--json"], "--json does not go with --design (it is for a check, --pm or --mphi)"),
                 (["--pm", "--design"], "--pm, --mphi and --design each choose what is computed: give one of them"),
                 (["--design", "--mphi"], "each choose what is computed"),
                 (["--plot", "mphi", "--svg", "x.svg"], "--plot mphi draws the hinge's moment-curvature: give --mphi")]
        for args, words in cases:
            with self.subTest(args=args):
                res = run(*args, "no-such-file.txt")
                self.assertEqual(res.returncode, 2, res.stderr)
                self.assertIn(words, res.stderr.decode())
        # The same options where they belong are taken.
        for args in (["--design", "--bars", "25", "--help"], ["--mphi", "--loads", "l.csv", "--help"],
                     ["--pm", "--json", "--help"]):
            with self.subTest(args=args):
                self.assertEqual(run(*args).returncode, 0)


class OptionList(unittest.TestCase):
    """--help and the man page are made from one list of options: both name the same ones, and only real ones."""

    def man_page(self):
        tool = os.path.join(os.path.dirname(CLI), "silinder-cli-man" + (".exe" if CLI.endswith(".exe") else ""))
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "silinder-cli.1")
            res = capture(([EMULATOR] if EMULATOR else []) + [tool, path])
            self.assertEqual(res.returncode, 0, res.stderr)
            with open(path, encoding="utf-8") as f:
                return f.read()

    @staticmethod
    def options(text):
        return set(re.findall(r"(?<![\\\w-])--[A-Za-z][\w-]*", text))

    def test_every_option_named_is_one_the_program_takes(self):
        # silinder --workspace is the window's.
        helped = self.options(run("--help").stdout.decode().replace("silinder --workspace", "silinder"))
        self.assertGreater(len(helped), 60)
        for option in sorted(helped):
            with self.subTest(option=option):
                res = run(option)
                self.assertNotIn(b"unknown option", res.stderr)

    def test_the_man_page_names_what_the_help_names(self):
        page = self.man_page()
        self.assertTrue(page.startswith(".\\\" SPDX"), page[:80])
        # The man page writes a hyphen as \-, and a change of font as \fB and the like.
        text = re.sub(r"\\f[BIRP]", " ", page.replace("\\-", "-"))
        self.assertEqual(self.options(text), self.options(run("--help").stdout.decode()))
        for heading in [".SH SYNOPSIS", ".SH OPTIONS", ".SS Design inputs", ".SH EXIT STATUS", ".SH EXAMPLES"]:
            self.assertIn(heading, page)

    @unittest.skipUnless(shutil.which("groff"), "groff reads the man page")
    def test_the_man_page_reads_without_a_warning(self):
        with tempfile.TemporaryDirectory() as d:
            path = os.path.join(d, "silinder-cli.1")
            with open(path, "w", encoding="utf-8") as f:
                f.write(self.man_page())
            res = subprocess.run(["groff", "-man", "-Tutf8", "-ww", "-z", path], capture_output=True,
                                 env={**os.environ, "LC_ALL": "C.UTF-8"})
            self.assertEqual(res.returncode, 0, res.stderr)
            self.assertEqual(res.stderr, b"")

    def test_usage_errors(self):
        for args in [("--frobnicate",), ("--csv", "a.csv", "b.csv"), ("--csv", "/nonexistent/x.csv"),
                     ("/nonexistent/x.txt",)]:
            with self.subTest(args=args):
                res = run(*args)
                self.assertEqual(res.returncode, 2)
                self.assertTrue(res.stderr.startswith(b"silinder-cli: "))


if __name__ == "__main__":
    CLI, DATA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=sys.argv[:1], verbosity=2)
