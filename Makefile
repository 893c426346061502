# Thin wrapper over CMake presets: the README's commands.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

# Extra configure options, e.g. CMAKE_FLAGS=-DSTAIRWISE_WERROR=ON as CI passes.
CMAKE_FLAGS ?=

.PHONY: setup play test bench sanitize fuzz solve lint clean contact-sheet

setup:
	@bash scripts/setup.sh

build/debug/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset debug $(CMAKE_FLAGS)

play: setup build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS) --target stairwise
	./build/debug/stairwise play

test: setup build/debug/build.ninja
	$(if $(CMAKE_FLAGS),cmake --preset debug $(CMAKE_FLAGS) >/dev/null)
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target run_benchmarks

# The solver on every shipped mod (release build): time, states seen and the winning hero of each;
# then the trap check of every tower's first zone (tools/content/trap_check.py).
solve: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS) --target stairwise
	@status=0; for mod in $$(ls assets/ModsConfig 2>/dev/null | grep -v '^Common$$'); do \
	  echo "== $$mod"; ./build/release/stairwise solve $$mod --out build/release/$$mod.route.txt || status=1; \
	  ./build/release/stairwise solve $$mod --greedy > /dev/null || true; \
	done; \
	for check in "Vesk24 30" "VeskEmber 30" "Base 120"; do set -- $$check; \
	  echo "== trap check: $$1"; python3 tools/content/trap_check.py $$1 --jobs $(JOBS) --time $$2 || status=1; \
	done; exit $$status

sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

# clang-tidy on the C++ files changed against main (LINT_BASE=branch for another base).
lint: build/debug/build.ninja
	@bash scripts/lint.sh

contact-sheet: setup build/debug/build.ninja
	cmake --build --preset debug --target contact_sheet

fuzz: setup
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf build
