# The two everyday commands: `make run` starts the demo application, `make test` runs the tests.
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS ?= $(shell nproc)
# make fuzz: seconds for each libFuzzer target, and how many run at once.
FUZZ_SECONDS ?= 30
FUZZ_JOBS ?= 2
FUZZ_CXX ?= clang++

.PHONY: all setup build run test sanitize-test fuzz fuzz-seeds bench format format-check clean

all: build

setup:
	@scripts/setup

$(BUILD)/build.ninja: | setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Only what the demo needs: the runner, the maker and the example programs.
run: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target sheetrun sheetmk examples
	./$(BUILD)/sheetrun $(if $(wildcard $(BUILD)/examples/DEMO.OVR),$(BUILD)/examples/DEMO.OVR)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

$(ASAN_BUILD)/build.ninja: | setup
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DSHEETRUN_SANITIZE=ON

sanitize-test: setup $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The libFuzzer targets need clang and its fuzzer runtime; scripts/setup fuzz installs them.
fuzz:
	@scripts/setup fuzz
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DSHEETRUN_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	scripts/fuzz $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS) $(FUZZ_TARGETS)

# Writes fuzz/corpus/ again from the program's writers (after a file format changes).
fuzz-seeds: build
	./$(BUILD)/fuzz/fuzz_seeds fuzz/corpus

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

# The tree's own style (.clang-format); CI runs format-check and refuses a tree that differs.
FORMAT_FILES = $(shell git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 2>/dev/null)
format: setup
	@clang-format -i $(FORMAT_FILES)

format-check: setup
	@clang-format --dry-run --Werror $(FORMAT_FILES)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
