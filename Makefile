# Thin wrapper over CMake presets: the README's commands.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: setup play test bench sanitize clean contact-sheet

setup:
	@bash scripts/setup.sh

build/debug/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset debug

play: setup build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS) --target stairwise
	./build/debug/stairwise play

test: setup build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

bench: setup
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cmake --build --preset release --target run_benchmarks

sanitize: setup
	cmake --preset sanitize
	cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize

contact-sheet: setup build/debug/build.ninja
	cmake --build --preset debug --target contact_sheet

clean:
	rm -rf build
