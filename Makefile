# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 1
EXAMPLE_RACE ?= examples/cub-scout-derby.vsr
# Options for `make run`, before the race file: VELMORA_ARGS="--web-display 8080"
VELMORA_ARGS ?=
PREFIX     ?= /usr/local
# WERROR=ON: every warning of Velmora's own code is an error (CI).
WERROR     ?= OFF
# TIDY_FILES=changed: clang-tidy only on the sources changed since TIDY_BASE.
TIDY_FILES ?= all
TIDY_BASE  ?= origin/main
# TIDY_FOLDERS=core|storage: only those folders' sources (default: all).
TIDY_FOLDERS ?=

.PHONY: deps configure build run run-heatsmith install package test test-asan bench bench-startup soak kill-soak fuzz format format-check tidy clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_WERROR=$(WERROR) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-velmora $(BUILD) $(EXAMPLE_RACE) $(VELMORA_ARGS)

run-heatsmith: build
	@$(BUILD)/heatsmith/heatsmith

# The programs, port library, desktop entries, icons, file types and docs
# under PREFIX (default /usr/local).
install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package (velmora_VERSION_ARCH.deb in the build folder):
# apt install ./$(BUILD)/velmora_*.deb
package: build
	@cd $(BUILD) && cpack -G DEB

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Every test under AddressSanitizer and UndefinedBehaviorSanitizer, the
# windows included (offscreen, like every GUI test).
test-asan: deps
	@cmake -S . -B $(BUILD_ASAN) -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON \
	  -DVELMORA_WITH_GUI=ON -DVELMORA_WITH_BENCH=OFF -DVELMORA_WERROR=$(WERROR) >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	@cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmora_bench velmora_ui_bench velmora_timer_flood \
	  velmora_timer_line_recovery
	@$(BUILD)/bench/velmora_bench
	@$(BUILD)/bench/ui/velmora_ui_bench
	@$(BUILD)/bench/ui/velmora_timer_flood
	@$(BUILD)/bench/ui/velmora_timer_line_recovery

# The real program killed at random moments during 1,000 recorded heats,
# RUNS times (20; RUNS=N to change), the recovery copy checked each time.
RUNS ?= 20
kill-soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmora_recovery_kill_soak
	@$(BUILD)/bench/ui/velmora_recovery_kill_soak --runs $(RUNS)

# Velmora's start (splash, main window, memory with a 1000-racer race) on a
# display, or on a virtual one when there is none.
bench-startup: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmora_startup_bench
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then $(BUILD)/bench/velmora_startup_bench; \
	  else xvfb-run -a $(BUILD)/bench/velmora_startup_bench; fi

# A compressed race day through every window (2,000 heats; HEATS=N to change).
HEATS ?= 2000
soak: configure
	@cmake --build $(BUILD) -j $(JOBS) --target velmora_race_day_soak
	@$(BUILD)/bench/ui/velmora_race_day_soak --heats $(HEATS)

fuzz: deps
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD_FUZZ) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DVELMORA_WITH_FUZZ=ON -DVELMORA_WITH_GUI=OFF -DVELMORA_WITH_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_FUZZ) -j $(JOBS) --target fuzz_all
	@FUZZ_JOBS=$(FUZZ_JOBS) bash scripts/run-fuzz $(BUILD_FUZZ) $(FUZZ_SECONDS)

# The C++ sources (clang-format, .clang-format) and the CMake files
# (cmake-format, .cmake-format.yaml), as git tracks them.
CMAKE_FILES = git ls-files 'CMakeLists.txt' '*/CMakeLists.txt' '*.cmake'

format: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
	@$(CMAKE_FILES) | xargs cmake-format -i -c .cmake-format.yaml --

# Fails, naming the files, when a source or CMake file is not formatted.
format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
	@bad=0; for f in $$($(CMAKE_FILES)); do \
	  cmake-format --check -c .cmake-format.yaml -- "$$f" 2>/dev/null || { echo "$$f: not formatted (make format)"; bad=1; }; \
	done; exit $$bad

# clang-tidy (.clang-tidy) over Velmora's own sources, with the compile
# commands of the release build.
# TIDY_FOLDERS=core|storage narrows it to those folders' sources.
tidy: deps
	@[ -f $(BUILD)/compile_commands.json ] || $(MAKE) --no-print-directory configure
	@TIDY_FOLDERS='$(TIDY_FOLDERS)' bash scripts/run-clang-tidy $(BUILD) $(TIDY_FILES) $(TIDY_BASE)

clean:
	@rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
