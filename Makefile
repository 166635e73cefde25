# silinder — the front door.
#   make          build (Release) into build/
#   make test     build and run every test
#   make run      build and start the desktop program
#   make bench    build and run the benchmarks
#   make sanitize build and run every test with AddressSanitizer and UBSan
#   make tsan     the CLI's tests, its parallel batch among them, under ThreadSanitizer
#   make fuzz     build the fuzz targets with clang and run each for FUZZ_SECONDS
#   make screenshot  redraw docs/window.png and docs/workspace.png on the offscreen platform
#   make sheets   redraw the example calculation sheets in docs/
#   make install  silinder and silinder-cli under PREFIX (/usr/local; DESTDIR is honoured)
#   make package  a .deb in build/, tried in a scratch root and checked by lintian
#   make windows  silinder-cli and its libraries for 64-bit Windows (MinGW-w64), tested under Wine

BUILD ?= build
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60

.PHONY: all deps test run bench sanitize tsan fuzz screenshot sheets install package windows windows-deps clean

all: deps
	@scripts/deps.sh test
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DSILINDER_TESTS=ON -DSILINDER_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/deps.sh

test: all
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

# Running needs no test tools: the programs alone.
run: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DSILINDER_TESTS=OFF -DSILINDER_BENCH=OFF
	cmake --build $(BUILD) -j $(JOBS) --target silinder silinder-cli silinder-cli-draw
	$(BUILD)/bin/silinder

bench: all
	$(BUILD)/bin/solve_bench
	bench/cli_throughput.sh $(BUILD)/bin/silinder-cli

sanitize: deps
	@scripts/deps.sh test
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILINDER_SANITIZE=ON -DSILINDER_BENCH=OFF
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure --no-tests=error -j $(JOBS)

# The batch's workers and its ordered writer, with the CLI's tests at every job count.
tsan: deps
	@scripts/deps.sh test
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS=-fsanitize=thread \
	  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread -DSILINDER_GUI=OFF -DSILINDER_TESTS=OFF -DSILINDER_BENCH=OFF
	cmake --build build-tsan -j $(JOBS) --target silinder-cli silinder-cli-man
	TSAN_OPTIONS=halt_on_error=1 python3 tests/cli_test.py build-tsan/bin/silinder-cli tests/data

fuzz:
	@scripts/deps.sh fuzz
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSILINDER_FUZZ=ON \
	  -DSILINDER_GUI=OFF -DSILINDER_TESTS=OFF -DSILINDER_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	scripts/run-fuzz.sh build-fuzz/bin $(FUZZ_SECONDS)

screenshot: all
	$(BUILD)/bin/silinder-screenshot docs/window.png
	$(BUILD)/bin/silinder-screenshot --workspace docs/workspace.png docs/examples/pier.silinder

sheets: all
	scripts/sheets.sh $(BUILD)/bin/silinder-cli

# Everything cmake --install installs is built first, the CLI's drawing build among it.
install: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(BUILD) -j $(JOBS) --target silinder silinder-cli silinder-cli-draw silinder_docs
	cmake --install $(BUILD) --prefix $(PREFIX)

package: all
	@scripts/deps.sh package
	cd $(BUILD) && cpack
	scripts/package-test.sh $(BUILD)

# Wine keeps its own Windows folder in the build; the first start makes it.
WINE ?= $(firstword $(wildcard /usr/lib/wine/wine64) wine64)
WINESERVER ?= $(firstword $(wildcard /usr/lib/wine/wineserver64) wineserver)
WINE_ENV = WINEPREFIX=$(CURDIR)/build-windows/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=d"

# Wine is looked for once it is installed: a recipe is expanded after its prerequisites are made.
windows-deps:
	@scripts/deps.sh windows

windows: windows-deps
	cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
	  -DSILINDER_GUI=OFF -DSILINDER_BENCH=OFF
	$(WINE_ENV) $(WINE) wineboot --init
	$(WINE_ENV) cmake --build build-windows -j $(JOBS)
	# A busy Wine now and then fails a program it runs (no output at all, or status 1 for 2; the same test
	# passes run again): each test gets up to three starts, and a test that fails three times fails the run.
	# The CLI suite starts the program many times over, so that one such flake in a start is not rare.
	# Wine's server ends a few seconds after its last program, and a program that starts as it ends is
	# cut off ("wine client error:0: recvmsg: Connection reset by peer"): one server lasts the whole run.
	# Its own services, which it then keeps too, are started first, on no test's outputs: one started by a
	# test would hold that test's pipe open, and CTest would wait on it for ever.
	# A test that still hangs fails after ten minutes. A server that a run cut short left for ever is ended.
	$(WINE_ENV) timeout 60 $(WINESERVER) -w || { $(WINE_ENV) $(WINESERVER) -k; $(WINE_ENV) timeout 60 $(WINESERVER) -w; } || true
	status=0; $(WINE_ENV) $(WINESERVER) -p && $(WINE_ENV) $(WINE) wineboot < /dev/null > /dev/null 2>&1 \
	  && cd build-windows && $(WINE_ENV) ctest --output-on-failure --no-tests=error -j $(JOBS) \
	  --repeat until-pass:3 --timeout 600 || status=$$?; $(WINE_ENV) $(WINESERVER) -k || true; exit $$status

clean:
	rm -rf $(BUILD) build-sanitize build-tsan build-fuzz build-windows
