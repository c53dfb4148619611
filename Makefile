# The two commands of the README: `make demo` and `make test`.
# Each installs the Debian packages it needs when they are missing.

BUILD_DIR    ?= build
ASAN_DIR     ?= build-asan
FUZZ_DIR     ?= build-fuzz
OUT_DIR      ?= out
FUZZ_SECONDS ?= 60
JOBS         ?= $(shell nproc)

CMAKE_COMMON := -G Ninja -DQML_WERROR=ON
# Line tables are enough for the stack traces of failing tests and
# sanitizers and build faster than full debug info; the sanitizer builds run
# at -O1, as the sanitizers are meant to.
PLAIN_FLAGS  := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
SAN_FLAGS    := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"
SHELL        := /bin/bash

.PHONY: all build test demo asan fuzz clean deps deps-fuzz

all: build

deps:
	@tools/install-deps.sh

deps-fuzz:
	@tools/install-deps.sh --fuzz

build: deps
	cmake -S . -B $(BUILD_DIR) $(CMAKE_COMMON) $(PLAIN_FLAGS)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Runs every example script through the headless host; each example writes
# into $(OUT_DIR)/<example>.
demo: build
	@set -eo pipefail; host=$(BUILD_DIR)/bin/routehost; ran=0; \
	for s in examples/*/*.script; do \
	  [ -e "$$s" ] || continue; \
	  ex=$$(basename $$(dirname $$s)); mkdir -p $(OUT_DIR)/$$ex; \
	  echo "== $$s"; \
	  $$host $$s --root $(CURDIR) --out $(OUT_DIR)/$$ex | tee $(OUT_DIR)/$$ex/$$(basename $$s .script).log; \
	  ran=$$((ran + 1)); \
	done; \
	if [ $$ran -eq 0 ]; then echo "no example scripts under examples/"; \
	else echo "ran $$ran example script(s); outputs and event logs are in $(abspath $(OUT_DIR))/<example>/"; fi

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
asan: deps
	cmake -S . -B $(ASAN_DIR) $(CMAKE_COMMON) $(SAN_FLAGS) -DQML_SANITIZE=ON -DQML_BENCH=OFF
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# libFuzzer targets (clang), each run for FUZZ_SECONDS from its seed corpus.
# New inputs go to a scratch corpus in the build folder, not into the tree.
fuzz: deps-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(CMAKE_COMMON) $(SAN_FLAGS) \
	  -DQML_FUZZ=ON -DQML_SANITIZE=ON -DQML_TESTS=OFF -DQML_BENCH=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target qml_fuzz
	@set -e; for f in $(FUZZ_DIR)/bin/fuzz_*; do \
	  [ -x "$$f" ] || continue; t=$$(basename $$f); \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  echo "== $$t for $(FUZZ_SECONDS) s (log: $(FUZZ_DIR)/$$t.log)"; \
	  if ! $$f -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
	      -artifact_prefix=$(FUZZ_DIR)/$$t- $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t > $(FUZZ_DIR)/$$t.log 2>&1; then \
	    tail -n 80 $(FUZZ_DIR)/$$t.log; echo "$$t failed; the input is $(FUZZ_DIR)/$$t-*"; exit 1; \
	  fi; \
	  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)' $(FUZZ_DIR)/$$t.log; \
	done

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(OUT_DIR)
