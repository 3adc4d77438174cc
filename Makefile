# The two commands of the README: `make run` and `make test`.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

run: build
	$(BUILD_DIR)/ui/srcbeam

test: build
	ctest --preset $(PRESET)

bench: build
	cmake --build --preset $(PRESET) --target bench

clean:
	rm -rf build
