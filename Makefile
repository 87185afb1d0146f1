# The two commands of the README: `make run` builds and starts the program, `make test` builds
# and runs every test. The rest serve CI and development.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build configure test-sanitize test-thread bench bench-build windows test-windows bench-windows fuzz tidy \
  clean package package-linux package-windows

configure:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zombie-city
	./$(BUILD_DIR)/zombie-city

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure --no-tests=error -j $(JOBS)

# The same tests, built with AddressSanitizer (and its leak checker) and UBSan.
test-sanitize:
	$(MAKE) test BUILD_DIR=build-sanitize CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DZOMBIE_CITY_SANITIZE=ON"

# The batch's workers under ThreadSanitizer: their unit tests, then a batch of the program
# with 8 workers, a sweep and a trace; any report of a race fails it.
THREAD_DIR ?= build-thread
test-thread:
	cmake -S . -B $(THREAD_DIR) -DCMAKE_BUILD_TYPE=Debug -DZOMBIE_CITY_SANITIZE_THREAD=ON
	cmake --build $(THREAD_DIR) -j $(JOBS) --target zombie-city unit_tests
	TSAN_OPTIONS="halt_on_error=1 exitcode=66" $(THREAD_DIR)/tests/unit_tests \
	  --gtest_filter='BatchRunner*:SameAsOnScreen*:RowOutput*'
	TSAN_OPTIONS="halt_on_error=1 exitcode=66" $(THREAD_DIR)/zombie-city --batch 25 --jobs 8 \
	  --seed 1 --size 12 --humans 40 --zombies 2:5 --days 200 --csv /dev/null \
	  --trace /dev/null > /dev/null

clean:
	rm -rf build build-sanitize build-thread build-bench build-windows build-fuzz build-package

# The native Windows console build, cross-compiled with mingw-w64: build-windows/zombie-city.exe.
WINDOWS_DIR ?= build-windows
windows:
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

# Its unit tests, run through wine with a prefix of the build's own, then a smoke test of the
# program on a wine console inside tmux, Ctrl-C at a question there and in a batch, and the
# batch's rows against those of the native build (byte for byte).
test-windows: windows build
	tests/windows/run-under-wine.sh $(WINDOWS_DIR)
	tests/windows/smoke-under-wine.sh $(WINDOWS_DIR)
	tests/windows/ctrl-c-under-wine.sh $(WINDOWS_DIR)
	tests/windows/batch-ctrl-c-under-wine.sh $(WINDOWS_DIR)
	tests/windows/same-rows.sh $(WINDOWS_DIR) $(BUILD_DIR)/zombie-city

# The packages. In build-package/, from a release build without the tests: the .deb and the
# .tar.gz (cpack -G DEB, cpack -G TGZ); where dpkg-buildflags (dpkg-dev) is there, with the
# hardening flags of a Debian build. In build-windows/, the Windows .zip (cpack -G ZIP).
PACKAGE_DIR ?= build-package
ifneq ($(shell command -v dpkg-buildflags),)
  buildflags = $(shell DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get $(1))
  PACKAGE_FLAGS = -DCMAKE_CXX_FLAGS="$(call buildflags,CPPFLAGS) $(call buildflags,CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(call buildflags,LDFLAGS)"
endif
package: package-linux package-windows

package-linux:
	cmake -S . -B $(PACKAGE_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(PACKAGE_FLAGS) \
	  $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB && cpack -G TGZ

package-windows: windows
	cd $(WINDOWS_DIR) && cpack -G ZIP

# The Windows figures of docs/performance.md (pace, whole run, pause, console calls a day),
# measured under wine; not part of make test-windows.
bench-windows: windows
	tests/windows/bench-under-wine.sh $(WINDOWS_DIR)

# Benchmarks (Google Benchmark) and the whole-run figures; not part of make test. CI builds them
# (bench-build) without running them, so that a benchmark cannot stop compiling unseen.
BENCH_DIR ?= build-bench
bench-build:
	cmake -S . -B $(BENCH_DIR) -DCMAKE_BUILD_TYPE=Release -DZOMBIE_CITY_BENCHMARKS=ON \
	  -DBUILD_TESTING=OFF $(CMAKE_FLAGS)
	cmake --build $(BENCH_DIR) -j $(JOBS)

bench: bench-build
	for size in 20 40 80 full; do $(BENCH_DIR)/bench/world_bench_$$size --benchmark_repetitions=5 \
	  --benchmark_report_aggregates_only=true; done
	$(BENCH_DIR)/bench/start_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	bench/whole_run.sh $(BENCH_DIR)
	$(BENCH_DIR)/bench/batch_bench
	$(BENCH_DIR)/bench/summary_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

# libFuzzer targets, built with clang and the sanitizers, each run for FUZZ_SECONDS.
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 30
fuzz:
	cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
	  -DZOMBIE_CITY_SANITIZE=ON -DZOMBIE_CITY_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	tests/fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

# clang-tidy over the program's sources, with the checks of .clang-tidy.
tidy: configure
	cmake -S . -B $(BUILD_DIR) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON > /dev/null
	run-clang-tidy -quiet -p $(BUILD_DIR) -j $(JOBS) \
	  '$(CURDIR)/(world|interactive|batch|command_line|common)/.*\.cpp$$' '$(CURDIR)/platform/(posix/|vt/)?[a-z_]+\.cpp$$'
