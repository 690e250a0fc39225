BUILD ?= build
JOBS ?= $(shell nproc)
# What `make run` passes to the game: `make run ARGS=--classic` plays the classic edition.
ARGS ?=
PREFIX ?= /usr/local

.PHONY: run test build deps bench bench-goals clean install uninstall package test-sanitize fuzz

run: build
	./$(BUILD)/ramprush $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer in a
# folder of its own. Leaks are reported except those inside the system's graphics and bus
# libraries (tests/sanitize/lsan.supp).
SANITIZE_BUILD ?= build-sanitize
SANITIZE_FLAGS := -fsanitize=address,undefined -fsanitize=float-cast-overflow -fno-omit-frame-pointer \
                  -fno-sanitize-recover=undefined
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1 \
                LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
	      -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS)

# Each fuzz target built with clang for libFuzzer and run for FUZZ_SECONDS, FUZZ_JOBS at a
# time; an input that breaks one is kept in tests/fuzz/crashers/<target>/ (see
# tests/fuzz/run_fuzz.sh).
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 120
FUZZ_JOBS ?= 3
FUZZ_FLAGS := -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -D_GLIBCXX_ASSERTIONS

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DRR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
	      -DCMAKE_CXX_FLAGS="$(FUZZ_FLAGS)" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined"
	cmake --build $(FUZZ_BUILD) --target fuzzers -j $(JOBS)
	tests/fuzz/run_fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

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

# Every bench; the window's under a virtual screen of its own.
bench: build
	for b in $(BUILD)/bench_*; do \
	    case $$b in *desktop*|*startup*) tests/desktop/in_xvfb.sh 1280x720 $$b ;; *) $$b ;; esac; \
	done

# The speed and memory goals in one table, each figure with its ratio to its goal.
bench-goals: build
	bench/goals.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
