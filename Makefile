# The two commands of the README: `make run` builds and starts the program, `make test` builds
# and runs every test. The rest serve CI and development.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build configure test-sanitize bench windows test-windows clean

configure:
	cmake -S . -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target zombie-city
	./$(BUILD_DIR)/zombie-city

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The same tests, built with AddressSanitizer (and its leak checker) and UBSan.
test-sanitize:
	$(MAKE) test BUILD_DIR=build-sanitize CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DZOMBIE_CITY_SANITIZE=ON"

clean:
	rm -rf build build-sanitize build-bench build-windows

# The native Windows console build, cross-compiled with mingw-w64: build-windows/zombie-city.exe.
WINDOWS_DIR ?= build-windows
windows:
	cmake -S . -B $(WINDOWS_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	  -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	cmake --build $(WINDOWS_DIR) -j $(JOBS)

# Its unit tests, run through wine with a prefix of the build's own, then a smoke test of the
# program on a wine console inside tmux.
test-windows: windows
	tests/windows/run-under-wine.sh $(WINDOWS_DIR)
	tests/windows/smoke-under-wine.sh $(WINDOWS_DIR)
