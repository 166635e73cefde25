// SPDX-License-Identifier: MIT
// The calculation sheet on any section, title block and load cases: it is
// drawn or refused with a reason, never crashes, and what it draws is a whole
// PDF whose every text lies on its page. The input is lines: the first the
// seven inputs and N, the second a byte choosing the convention and the
// ties, then the title and the title block's five fields, then cases
// "name,Pu,Mux,Muy" (at most 40).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QGuiApplication>

#include "analysis/design.h"
#include "analysis/section_job.h"
#include "report/canvas.h"
#include "report/sheet.h"
#include "store/field_text.h"
#include "store/number_reading.h"

namespace {

std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> out;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(sep, at);
        out.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos)
            return out;
        at = end + 1;
    }
}

double number(const std::vector<std::string_view>& fields, std::size_t i, double otherwise)
{
    if (i >= fields.size())
        return otherwise;
    const auto v = silinder::ParseNumber(fields[i]);
    return v ? *v : otherwise;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace silinder;
    const std::string text(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 4096));
    const std::vector<std::string_view> lines = split(text, '\n');
    const auto line = [&](std::size_t i) { return i < lines.size() ? lines[i] : std::string_view(); };

    const std::vector<std::string_view> numbers = split(line(0), ',');
    DesignInput in;
    const double defaults[] = {600, 60, 150, 12, 22, 420, 35};
    for (std::size_t i = 0; i < kInputCount; ++i)
        in.*kSectionMembers[i] = number(numbers, i, defaults[i]);
    in.N = number(numbers, kInputCount, 0);
    const std::uint8_t choice = line(1).empty() ? 0 : static_cast<std::uint8_t>(line(1)[0]);
    in.convention = Conventions()[choice % Conventions().size()];
    in.ties = choice & 8 ? Ties::spiral : Ties::tied;

    std::vector<LoadCase> cases;
    for (std::size_t i = 8; i < lines.size() && cases.size() < 40; ++i) {
        const std::vector<std::string_view> f = split(lines[i], ',');
        cases.push_back({std::string(f[0]), number(f, 1, 0), number(f, 2, 0), number(f, 3, 0), {}});
    }

    SectionResult r = Design(in, {.weakest = (choice & 16) != 0});
    if (r.ok)
        CheckSectionCases(r, cases, (choice & 32) ? Direction::weakest : Direction::given, true);
    if (!r.ok)
        return 0;  // a section without results has no sheet
    const SheetData d =
        SheetOf(OneLine(line(2)), "fuzz.csv",
                {OneLine(line(3)), OneLine(line(4)), OneLine(line(5)), OneLine(line(6)), OneLine(line(7))},
                DrawableOf(r), QDate(2026, 1, 2));

    std::string bytes;
    SheetRecord record;
    if (RenderPdf(d, bytes, &record))
        return 0;  // refused, with its reason
    if (!bytes.starts_with("%PDF-") || bytes.find("%%EOF") == std::string::npos)
        std::abort();
    // Every text on its page: nothing runs off the paper.
    const QRectF page(QPointF(0, 0), record.page);
    for (const SheetRecord::Text& t : record.texts) {
        if (!t.box.isEmpty() && !page.adjusted(-0.5, -0.5, 0.5, 0.5).contains(t.box)) {
            std::fprintf(stderr, "off page %d at (%g, %g, %g x %g): %s\n", t.page, t.box.x(), t.box.y(), t.box.width(),
                         t.box.height(), t.text.toUtf8().constData());
            std::abort();
        }
    }
    return 0;
}
