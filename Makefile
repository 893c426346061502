# Thin wrapper over CMake presets: the README's commands.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

# Extra configure options, e.g. CMAKE_FLAGS=-DSTAIRWISE_WERROR=ON as CI passes.
CMAKE_FLAGS ?=
# 1: `make lint` checks every C++ file, not only those changed against main.
LINT_ALL ?= 0

.PHONY: setup play test bench sanitize fuzz solve lint clean contact-sheet web web-serve web-bench

setup:
	@bash scripts/setup.sh

build/debug/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset debug $(CMAKE_FLAGS)

# Without a display the game says so in one line and exits 2; that line stays the last one
# printed, and make exits 0 (the build is done). Any other failure of the game fails make.
play: setup build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS) --target stairwise stairwise_assets
	@./build/debug/stairwise play || { status=$$?; [ $$status -eq 2 ] || exit $$status; }

test: setup build/debug/build.ninja
	$(if $(CMAKE_FLAGS),cmake --preset debug $(CMAKE_FLAGS) >/dev/null)
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target run_benchmarks

# The solver on every shipped mod (release build): time, states seen and the winning hero of each.
solve: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target stairwise
	@status=0; for mod in $$(ls assets/ModsConfig 2>/dev/null | grep -v '^Common$$'); do \
	  echo "== $$mod"; ./build/release/stairwise solve $$mod --out build/release/$$mod.route.txt || status=1; \
	  ./build/release/stairwise solve $$mod --greedy > /dev/null || true; \
	done; exit $$status

sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

# clang-format on every tracked C++ file and clang-tidy on the C++ files changed against main
# (LINT_BASE=branch for another base; LINT_ALL=1 for every file, as CI runs it).
lint: build/debug/build.ninja
	@LINT_ALL=$(LINT_ALL) LINT_JOBS=$(JOBS) bash scripts/lint.sh

contact-sheet: setup build/debug/build.ninja
	cmake --build --preset debug --target contact_sheet

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

# The browser build (docs/web.md): the libraries from Debian's source packages once, then the
# game for the web preset into build/web/site; web-serve serves that folder on localhost.
WEB_PORT ?= 8080
web: setup
	JOBS=$(JOBS) bash scripts/web/build-deps.sh
	cmake --preset web
	cmake --build --preset web -j $(JOBS)
	cd web/tests && npm ci --no-audit --no-fund --loglevel=error

web-serve: web
	node web/serve.js --port $(WEB_PORT)

# The browser build's figures in headless Chromium: load time, download, frame and input times.
web-bench: web
	node web/tests/bench.js --site build/web/site

clean:
	rm -rf build
