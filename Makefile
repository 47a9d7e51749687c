# make run: build and start the game.  make demo: watch it played.  make test: build and pass every test, plain and sanitized.
JOBS ?= $(shell nproc)
# Without a display the window tests run under a virtual one.
XVFB := $(if $(DISPLAY),,$(shell command -v xvfb-run >/dev/null 2>&1 && echo "xvfb-run -a -s '-screen 0 1200x800x24'"))
.PHONY: run demo test test-arm install build deps clean bench fuzz soak web serve test-web

deps:
	@scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

run: build
	@scripts/run.sh build/release/playground-helper $(ARGS)

# The whole game played in the window in real time, on a fresh data folder: a child's own
# progress is never touched.
demo: build
	@scripts/run.sh build/release/playground-helper --script assets/scripts/full-game.txt --data-dir "$$(mktemp -d)" $(ARGS)

test: build test-web
	@$(XVFB) ctest --preset release -j $(JOBS)
	@# The phone toolchains are clang: the game and its tests must build and pass with it too.
	@cmake --preset clang >/dev/null
	@cmake --build --preset clang -j $(JOBS)
	@$(XVFB) ctest --preset clang -j $(JOBS)
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 $(XVFB) ctest --preset asan -j $(JOBS)
	@cmake --preset tsan >/dev/null
	@cmake --build --preset tsan -j $(JOBS)
	@TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j $(JOBS)

# The game for browsers: build/web/ is the whole site (page, program, assets, manifest, service
# worker) for any static host. Installs Emscripten, Chromium and Node.js on first use and builds
# the libraries once (build/web-libs/, kept by version).
web:
	@JOBS=$(JOBS) scripts/web/build.sh

# build/web/ on http://localhost:$(PORT)/, served as a plain static host would.
PORT ?= 8080
serve: web
	@echo "Playground Helper on http://localhost:$(PORT)/ (Ctrl-C ends)"
	@python3 -m http.server $(PORT) --bind 127.0.0.1 --directory build/web

# The browser build played in the system's Chromium with touch (part of make test).
test-web: web
	@cd tests/web && node --test --test-concurrency=1 --test-timeout=600000

# The executable, the game's assets, the desktop entry, icons, metainfo, man page and licences,
# under PREFIX (inside DESTDIR when given, for packaging): make install DESTDIR=/tmp/pkg PREFIX=/usr
# Installing never runs apt: what the build needs must be there already (make deps brings it).
PREFIX ?= /usr/local
install:
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The game and its tests cross-built for 32- and 64-bit ARM phones and run under qemu-user
# (installs the cross compilers and the ARM libraries on first use; not part of CI).
test-arm:
	@JOBS=$(JOBS) scripts/test-arm.sh

# Every fuzz target for FUZZ_SECONDS, under ASan and UBSan.
FUZZ_SECONDS ?= 900
fuzz: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@scripts/fuzz.sh $(FUZZ_SECONDS)

# The long runs of the checks make test runs short: 1,000 kills of a settings writer (each change
# flushed, then changes left to its thread), every scene
# loaded 100 times under LeakSanitizer (and in the plain build, for its resident size), and a
# million monkey events under ASan and UBSan (the longest, most of an hour). SOAK_SEED picks the
# runs; each prints what replays it.
SOAK_SEED ?= $(shell date +%s)
soak: build
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@build/release/tests/settings_crash --kills 1000 --seed $(SOAK_SEED)
	@build/release/tests/settings_crash --kills 1000 --no-flush --seed $(SOAK_SEED)
	@ASAN_OPTIONS=detect_leaks=1 build/asan/tests/scene_leak_check 100
	@# ASan holds freed memory back to catch late uses, so the resident size that counts is the plain build's.
	@build/release/tests/scene_leak_check 100
	@ASAN_OPTIONS=detect_leaks=1 build/asan/playground-helper --headless --monkey 1000000 --seed $(SOAK_SEED)

# Every benchmark, then the table of docs/PERFORMANCE.md: the game beside the bare-SDL limit.
# BENCH_RUNS runs per figure (medians); docs/PERFORMANCE.notes.md is kept under the table, and
# bench/figures-before.json (the game before its speed work) gives a column of its own.
BENCH_RUNS ?= 5
bench: build web
	@for b in build/release/bench/*_bench; do $(XVFB) $$b; done
	@$(XVFB) python3 scripts/bench.py build/release docs/PERFORMANCE.md --runs $(BENCH_RUNS) \
		--json build/release/bench/figures.json --notes docs/PERFORMANCE.notes.md --before bench/figures-before.json

clean:
	rm -rf build
