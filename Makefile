# Penwick: `make run` starts the editor, `make test` runs every test, `make build` leaves build/penwick.
# Each target installs what it needs first (Debian packages, npm packages).

BUILD_DIR := build
CMAKE_DIR := $(BUILD_DIR)/cmake
JOBS ?= $(shell nproc)

.PHONY: all setup ui shell build run test test-ui test-shell test-e2e test-bench bench clean

all: build

setup:
	@scripts/setup.sh

ui: setup
	npm run build

shell: ui
	cmake -S shell -B $(CMAKE_DIR) -DCMAKE_BUILD_TYPE=Release -DPENWICK_OUTPUT_DIR=$(abspath $(BUILD_DIR))
	cmake --build $(CMAKE_DIR) -j $(JOBS)

build: shell

run: build
	./$(BUILD_DIR)/penwick

test-ui: setup
	npx vitest run

test-shell: build
	ctest --test-dir $(CMAKE_DIR) --output-on-failure --timeout 120

test-e2e: build
	scripts/e2e.sh

# The bench's own arithmetic (quiet detection, medians); the benchmarks themselves run on demand.
test-bench:
	node --test bench/test/

test: test-ui test-bench test-shell test-e2e

bench: build
	scripts/bench.sh

clean:
	rm -rf $(BUILD_DIR) dist
