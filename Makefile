# Entry points for people and CI. Every target installs what it needs first.
BUILD ?= build
JOBS ?= 2
CMAKE_GEN := -G Ninja
XVFB := xvfb-run -a -s '-screen 0 1600x1000x24'

.PHONY: all deps build test test-main test-asan test-tsan bench fuzz demo clean

all: build

deps:
	@scripts/install-deps

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

# Everything, then the core again under AddressSanitizer + UndefinedBehaviorSanitizer and
# the PID writer under ThreadSanitizer.
test: deps test-main test-asan test-tsan

test-main: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(BUILD)-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZYRGS_CORE_ONLY=ON \
	  -DZYRGS_SANITIZE=address,undefined
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure -j $(JOBS)

test-tsan: deps
	cmake -S . -B $(BUILD)-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DZYRGS_CORE_ONLY=ON \
	  -DZYRGS_SANITIZE=thread
	cmake --build $(BUILD)-tsan -j $(JOBS) --target writer_tests
	cd $(BUILD)-tsan && ctest --output-on-failure -L writer

bench: deps
	cmake -S . -B $(BUILD)-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DZYRGS_BENCH=ON -DZYRGS_CORE_ONLY=OFF
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/*_bench; do echo "== $$b"; $(XVFB) $$b; done

FUZZ_SECONDS ?= 60
fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DZYRGS_CORE_ONLY=ON -DZYRGS_FUZZ=ON -DZYRGS_SANITIZE=address,undefined
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	@set -e; for t in data_anl zyr_dt_parser; do \
	  if [ -x $(BUILD)-fuzz/fuzz/$${t}_fuzz ]; then \
	    mkdir -p $(BUILD)-fuzz/corpus-$$t; \
	    $(BUILD)-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) $(BUILD)-fuzz/corpus-$$t fuzz/corpus/$$t; \
	  fi; done

demo: build
	$(BUILD)/src/app/zyrgs --demo

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-bench $(BUILD)-fuzz
