# The two set-up commands of a fresh Debian 12 machine: `make run` and `make test`.
.PHONY: run test build-release build-test build-fuzz deps format clean

JOBS ?= $(shell nproc)

deps:
	scripts/install-deps

run: deps build-release
	build/release/src/mirvex

build-release:
	cmake --preset release
	cmake --build --preset release -j $(JOBS)

test: deps build-test build-fuzz
	ctest --preset asan

build-test:
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)

# The fuzz targets are built (not run) with every test run, so that they cannot rot unnoticed.
build-fuzz:
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
