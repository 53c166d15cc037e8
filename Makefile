# make test  — install what is missing, build, run every test under Wine on a private X server
# make run   — install what is missing, build, start Quintessador in a Wine desktop
#              (without $DISPLAY: a scripted tour that writes screenshots to build/tour/);
#              the Wine prefix is kept between runs, FRESH=1 starts from a new one
# make dist  — the Windows zip: build/Quintessador-1.3.zip
# make bench — the benchmarks, printing their figures
# make fuzz  — the settings parser under libFuzzer (native clang), FUZZ_SECONDS per target
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CTEST_JOBS ?= 4
FUZZ_SECONDS ?= 30
# The build's own make runs would each announce the directory they enter.
MAKEFLAGS += --no-print-directory

.PHONY: all deps configure build test run dist bench fuzz clean

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake

configure: $(BUILD)/CMakeCache.txt

build: deps configure
	cmake --build $(BUILD) -j $(JOBS) --target all qs_test_helpers

test: build
	scripts/wine-session $(BUILD) -- ctest --test-dir $(BUILD) --output-on-failure -j $(CTEST_JOBS)

run: build
	scripts/run $(BUILD)

dist: build
	cmake --build $(BUILD) --target dist

bench: build
	scripts/wine-session $(BUILD) -- scripts/bench $(BUILD)
	@echo "== bench_menuhook, a 64-bit application (64-bit prefix)"
	scripts/wine-session --win64 $(BUILD) -- wine $(BUILD)/bench/bench_menuhook.exe SysMenuApp64.exe

fuzz:
	@scripts/install-deps fuzz
	JOBS=$(JOBS) scripts/fuzz $(BUILD)/fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
