# Two entry points for a fresh machine: `make run` builds and starts MORV, `make test` builds
# the sanitized test build and runs every test. Both first install the Debian packages they
# need that are missing (debian-packages.txt); MORV_NO_INSTALL=1 forbids it.
JOBS ?= $(shell nproc)

.PHONY: run build test clean

build:
	@tools/packages.sh run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/morv

test:
	@tools/packages.sh test
	cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf build build-test
