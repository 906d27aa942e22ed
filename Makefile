# Two entry points for a fresh machine: `make run` builds and starts MORV, `make test` builds
# the sanitized test build and runs every test. Both first install the Debian packages they
# need that are missing (debian-packages.txt); MORV_NO_INSTALL=1 forbids it.
# `make fuzz` runs the fuzz targets for longer (FUZZ_SECONDS each).
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 120
TEST_BUILD = cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=ON -DMORV_WERROR=ON

.PHONY: run build test fuzz clean

build:
	@tools/packages.sh run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/morv

# The line of what was skipped comes last, whatever the tests' outcome.
test:
	@tools/packages.sh test
	$(TEST_BUILD)
	cmake --build build-test -j $(JOBS)
	@cd build-test && ctest --output-on-failure -j $(JOBS); status=$$?; \
	  cat skipped-tests.txt 2>/dev/null; exit $$status

fuzz:
	@tools/packages.sh test
	$(TEST_BUILD) -DMORV_FUZZ_LONG_SECONDS=$(FUZZ_SECONDS)
	cmake --build build-test --target fuzz

clean:
	rm -rf build build-test
