# The two commands of the README: `make run` and `make test`.
PRESET ?= default
BUILD_DIR := build/$(PRESET)

.PHONY: all deps configure build run test test-asan fuzz lint bench web test-web dist clean

all: build

deps:
	@scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET)

# A newcomer's first command: only what building and running the program
# takes is installed, and only the program is built, in the release preset
# (no tests, no benchmarks, warnings not errors).
run:
	@scripts/install-deps --run
	cmake --preset release
	cmake --build --preset release --target srcbeam
	build/release/ui/srcbeam

test: build
	ctest --preset $(PRESET)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: deps
	cmake --preset asan
	cmake --build --preset asan
	ctest --preset asan

# Longer fuzzing than CI's minute per target.
FUZZ_SECONDS ?= 900
fuzz: deps
	scripts/fuzz $(FUZZ_SECONDS)

# The sources this build compiles; the Windows-only ones are not among them.
LINT_SOURCES := $(filter-out %_windows.cpp,$(wildcard calc/*.cpp filewrite/*.cpp sections/*.cpp beamfile/*.cpp cli/*.cpp ui/*.cpp study/*.cpp \
                  study_charts/*.cpp sheet/*.cpp drawing/*.cpp table/*.cpp))

# clang-tidy reads the build's compile commands less the precompiled headers,
# which are in GCC's own format; one file at a time on each core.
LINT_DB := $(BUILD_DIR)/lint
LINT_JOBS ?= $(shell nproc)

lint: build
	clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h')
	mkdir -p $(LINT_DB)
	sed 's# -Winvalid-pch -include [^ ]*/cmake_pch\.hxx##' $(BUILD_DIR)/compile_commands.json \
	  >$(LINT_DB)/compile_commands.json
	printf '%s\n' $(LINT_SOURCES) | xargs -P $(LINT_JOBS) -n 1 clang-tidy --quiet -p $(LINT_DB)

# make bench OLD=DIR compares with a build of the previous landed commit too
# (its build directory, or its srcbeam-calc).
bench: build
	SRCBEAM_BENCH_OLD="$(OLD)" cmake --build --preset $(PRESET) --target bench

# The page, build/web/index.html: one file that opens in any browser.
web:
	@scripts/install-deps --web
	web/build

test-web: web
	web/run-tests

# The release files in build/dist: the Debian package, which carries the
# page, and the page alone as srcbeam-VERSION.html, with their checksums.
dist: web
	@scripts/install-deps
	scripts/dist

clean:
	rm -rf build
