BUILD ?= build
JOBS ?= $(shell nproc)
# What `make run` passes to the game: `make run ARGS=--classic` plays the classic edition.
ARGS ?=

.PHONY: run test build deps bench clean

run: build
	./$(BUILD)/ramprush $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@scripts/install-deps

bench: build
	for b in $(BUILD)/bench_*; do $$b; done

clean:
	rm -rf $(BUILD)
