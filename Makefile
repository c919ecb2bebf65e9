# Entry points for people and CI. Every target installs what it needs first.
BUILD ?= build
JOBS ?= 2
# WERROR=ON turns every compiler warning into an error (CI sets it).
WERROR ?= OFF
# Each build folder is configured from its preset in CMakePresets.json; -B keeps BUILD=...
# working.
CONFIGURE = cmake --preset $(1) -B $(2) -DZYRGS_WERROR=$(WERROR)
XVFB := xvfb-run -a -s '-screen 0 1600x1000x24'

.PHONY: help all deps build test format format-check test-main test-asan test-tsan test-link-asan test-link-tsan \
        test-windows-core bench soak fuzz demo \
        install package clean

help:
	@echo "make demo            run the window on its built-in simulated device"
	@echo "make test            install what is missing, build, run every test (what CI runs):"
	@echo "  make format-check    every C++ source in the house style (.clang-format)"
	@echo "  make test-main       full build, every suite under Xvfb"
	@echo "  make test-asan       Qt-free core under AddressSanitizer + UndefinedBehaviorSanitizer"
	@echo "  make test-tsan       the PID writer's suite (Qt-free) under ThreadSanitizer"
	@echo "  make test-link-asan  the Qt link layer's suites under AddressSanitizer + UBSan"
	@echo "  make test-link-tsan  the Qt link layer's suites under ThreadSanitizer"
	@echo "  make test-windows-core  the Qt-free core and its suites built for Windows (MinGW-w64), run under Wine"
	@echo "make build           configure and build into $(BUILD)/"
	@echo "make install         build, then install into PREFIX (default /usr/local; DESTDIR is honoured)"
	@echo "make package         build, then make the .deb in $(BUILD)/ (CPack, dependencies from dpkg-shlibdeps)"
	@echo "make bench           Google Benchmark programs (Release build, under Xvfb)"
	@echo "make soak            the window streaming for SOAK_MINUTES (default 10): memory per minute"
	@echo "make fuzz            each libFuzzer target for FUZZ_SECONDS (default 60)"
	@echo "make format          reformat every C++ source in the house style"
	@echo "make deps            install the Debian packages the project needs"
	@echo "make clean           remove every build folder"
	@echo "Variables: BUILD=$(BUILD) JOBS=$(JOBS) WERROR=$(WERROR) PREFIX=$(PREFIX) FUZZ_SECONDS=$(FUZZ_SECONDS)"

all: build

deps:
	@scripts/install-deps

build: deps
	$(call CONFIGURE,default,$(BUILD))
	cmake --build $(BUILD) -j $(JOBS)

# Everything, then the core again under AddressSanitizer + UndefinedBehaviorSanitizer and
# the PID writer and the upgrade run under ThreadSanitizer, then the Qt link layer (send relay,
# HID reader thread, PID writer and upgrade run over a real link) under both.
test: deps format-check test-main test-asan test-tsan test-link-asan test-link-tsan test-windows-core

# The C++ sources under src, tools, tests, bench and fuzz (the device sample code keeps
# its own style: it is handed to firmware engineers as it is).
FORMAT_FILES = git ls-files -- 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' \
               'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp'
format-check: deps
	$(FORMAT_FILES) | xargs clang-format --dry-run -Werror
format: deps
	$(FORMAT_FILES) | xargs clang-format -i

test-main: build
	cd $(BUILD) && $(XVFB) ctest --output-on-failure -j $(JOBS)

test-asan: deps
	$(call CONFIGURE,asan,$(BUILD)-asan)
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && ctest --output-on-failure -j $(JOBS)

test-tsan: deps
	$(call CONFIGURE,tsan,$(BUILD)-tsan)
	cmake --build $(BUILD)-tsan -j $(JOBS) --target writer_tests binup_core_tests
	cd $(BUILD)-tsan && ctest --output-on-failure -L '^writer$$'

test-link-asan: deps
	$(call CONFIGURE,link-asan,$(BUILD)-link-asan)
	cmake --build $(BUILD)-link-asan -j $(JOBS) --target link_suites
	cd $(BUILD)-link-asan && ctest --output-on-failure -j $(JOBS) -L '^link$$'

test-link-tsan: deps
	$(call CONFIGURE,link-tsan,$(BUILD)-link-tsan)
	cmake --build $(BUILD)-link-tsan -j $(JOBS) --target link_suites
	cd $(BUILD)-link-tsan && ctest --output-on-failure -L '^link$$'

# The Qt-free core and every suite of it cross-built for 64-bit Windows and run under Wine,
# headless, in a Wine prefix of its own inside the build folder, one suite at a time (a
# suite takes well under a second). The Wine server is kept between the suites and ended
# afterwards.
WINE_ENV = WINEPREFIX=$(abspath $(BUILD)-windows)/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
test-windows-core: deps
	$(call CONFIGURE,windows-core,$(BUILD)-windows)
	cmake --build $(BUILD)-windows -j $(JOBS)
	mkdir -p $(BUILD)-windows/wineprefix
	$(WINE_ENV) /usr/lib/wine/wineserver -p
	$(WINE_ENV) /usr/lib/wine/wine64 wineboot --init >/dev/null 2>&1
	cd $(BUILD)-windows && { $(WINE_ENV) ctest --output-on-failure --timeout 300; status=$$?; \
	  $(WINE_ENV) /usr/lib/wine/wineserver -k; exit $$status; }

bench: deps
	$(call CONFIGURE,bench,$(BUILD)-bench)
	cmake --build $(BUILD)-bench -j $(JOBS)
	@for b in $(BUILD)-bench/bench/*_bench; do echo "== $$b"; $(XVFB) $$b; done

SOAK_MINUTES ?= 10
soak: deps
	$(call CONFIGURE,bench,$(BUILD)-bench)
	cmake --build $(BUILD)-bench -j $(JOBS) --target soak
	SOAK_MINUTES=$(SOAK_MINUTES) $(XVFB) $(BUILD)-bench/bench/soak

FUZZ_SECONDS ?= 60
fuzz: deps
	$(call CONFIGURE,fuzz,$(BUILD)-fuzz)
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	@set -e; for t in data_anl zyr_dt_parser pid_file mavlink route_file capture_reader flash_verdict hid_descriptor cam_stream planner_message firmware_image ini_file chart_file; do \
	  if [ -x $(BUILD)-fuzz/fuzz/$${t}_fuzz ]; then \
	    mkdir -p $(BUILD)-fuzz/corpus-$$t; \
	    $(BUILD)-fuzz/fuzz/$${t}_fuzz -max_total_time=$(FUZZ_SECONDS) $(BUILD)-fuzz/corpus-$$t fuzz/corpus/$$t; \
	  fi; done

PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The .deb is made from the built tree: CPack installs it into a staging folder, strips the
# programs and asks dpkg-shlibdeps for the dependencies.
package: build
	cd $(BUILD) && cpack -G DEB

demo: build
	$(BUILD)/src/app/zyrgs --demo

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-tsan $(BUILD)-link-asan $(BUILD)-link-tsan $(BUILD)-bench $(BUILD)-fuzz \
	  $(BUILD)-windows
