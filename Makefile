# The two commands of the README: `make run` builds and starts the program, `make test` builds
# and runs every test. The rest serve CI and development.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: run test build configure test-sanitize bench windows clean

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
