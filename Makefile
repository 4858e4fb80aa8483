# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD      ?= build
BUILD_ASAN ?= build-asan
BUILD_FUZZ ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 1
EXAMPLE_RACE ?= examples/cub-scout-derby.vsr
PREFIX     ?= /usr/local

.PHONY: deps configure build run run-heatsmith install package test test-asan bench bench-startup soak kill-soak fuzz format clean

deps:
	@bash scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@bash scripts/run-velmora $(BUILD) $(EXAMPLE_RACE)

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
	  -DVELMORA_WITH_GUI=ON -DVELMORA_WITH_BENCH=OFF >/dev/null
	@cmake --build $(BUILD_ASAN) -j $(JOBS)
	@cd $(BUILD_ASAN) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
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

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD) $(BUILD_ASAN) $(BUILD_FUZZ)
