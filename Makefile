BUILD ?= build
JOBS ?= $(shell nproc)
# What `make run` passes to the game: `make run ARGS=--classic` plays the classic edition.
ARGS ?=
PREFIX ?= /usr/local

.PHONY: run test build deps bench clean install uninstall package

run: build
	./$(BUILD)/ramprush $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

# Installs under PREFIX (DESTDIR stages it elsewhere). CMake's install_manifest.txt is
# rewritten by every install, `make package` and the tests' own included, and leaves DESTDIR
# out, so `make install` keeps its own list of what it put where for `make uninstall`.
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt >$(BUILD)/installed-files.txt

uninstall:
	cmake -D MANIFEST=$(BUILD)/installed-files.txt -P cmake/Uninstall.cmake
	rm -f $(BUILD)/installed-files.txt

# A Debian package of the same files under /usr, in $(BUILD)/package/.
package: build
	cmake --build $(BUILD) --target package

bench: build
	for b in $(BUILD)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD)
