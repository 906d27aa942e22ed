# Two entry points for a fresh machine: `make run` builds and starts MORV, `make test` builds
# the sanitized test build and runs every test. Both first install the Debian packages they
# need that are missing (debian-packages.txt); MORV_NO_INSTALL=1 forbids it.
# `make fuzz` runs the fuzz targets for longer (FUZZ_SECONDS each).
# `make web` builds the page for browsers into build-web/ (with emscripten), `make web-serve`
# serves it at http://127.0.0.1:8080/.
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 120
TEST_BUILD = cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DMORV_SANITIZE=ON -DMORV_WERROR=ON \
  -DMORV_JOBS=$(JOBS)

.PHONY: run build test fuzz web web-serve clean

build:
	@tools/packages.sh run
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/morv

# The line of what was skipped, at the configure and by the tests themselves, comes last,
# whatever the tests' outcome.
test:
	@tools/packages.sh test
	$(TEST_BUILD)
	cmake --build build-test -j $(JOBS)
	@cd build-test && rm -f ctest-results.xml && \
	  ctest --output-on-failure -j $(JOBS) --output-junit ctest-results.xml; status=$$?; \
	  ../tools/skipped_line.sh . ctest-results.xml; exit $$status

fuzz:
	@tools/packages.sh test
	$(TEST_BUILD) -DMORV_FUZZ_LONG_SECONDS=$(FUZZ_SECONDS)
	cmake --build build-test --target fuzz

# The browser build: its CMake tree in build-wasm/, the page alone in build-web/, ready for any
# static host. emcc finds its JavaScript modules through NODE_PATH on Debian.
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web:
	@tools/packages.sh web
	$(WEB_ENV) emcmake cmake -S . -B build-wasm -DCMAKE_BUILD_TYPE=Release -DMORV_TESTS=OFF \
	  -DMORV_WEB_SITE=$(CURDIR)/build-web
	$(WEB_ENV) cmake --build build-wasm -j $(JOBS)

web-serve: web
	python3 web/serve.py --port 8080 --directory build-web

clean:
	rm -rf build build-test build-wasm build-web
