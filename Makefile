# The two commands of the README: `make demo` and `make test`.
# Each installs the Debian packages it needs when they are missing.
#
# CONFIG picks the build that `make test` builds and runs:
#   plain  gcc at -O2 in build/, the build `make demo` and the benchmarks use;
#   san    clang with AddressSanitizer and UndefinedBehaviorSanitizer in
#          build-san/, the host library also instrumented for libFuzzer, so
#          the fuzz targets link from the same build. CI builds this one only.

CONFIG       ?= plain
PLAIN_DIR    ?= build
SAN_DIR      ?= build-san
OUT_DIR      ?= out
FUZZ_SECONDS ?= 60
JOBS         ?= $(shell nproc)

CMAKE_COMMON := -G Ninja -DQML_WERROR=ON
# The libraries precompile the headers their sources share only where the
# compiler cache is empty (or there is none): then every source compiles,
# and a third of a small one's time is those headers. A warm cache serves
# their objects instead, which it cannot for objects built with a
# precompiled header in another checkout. Decided when a build folder is
# first configured, and kept: `make test` configures again after `make build`
# has filled the cache.
PCH_LIBRARIES ?= $(shell if command -v ccache >/dev/null && \
                   [ "$$(ccache --print-stats 2>/dev/null | awk '$$1 == "files_in_cache" {print $$2}')" != 0 ]; \
                   then echo OFF; else echo ON; fi)
PCH_ARG       = $(if $(wildcard $(BUILD_DIR)/CMakeCache.txt),,-DQML_PCH_LIBRARIES=$(PCH_LIBRARIES))
# Line tables are enough for the stack traces of failing tests and
# sanitizers and build faster than full debug info; the sanitizer build runs
# at -O1, as the sanitizers are meant to.
PLAIN_FLAGS  := -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
SAN_FLAGS    := -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -gline-tables-only" \
                -DQML_SANITIZE=ON -DQML_FUZZ=ON -DQML_BENCH=OFF
# Every allocation records the stack it came from, for the report of a
# fault; five frames name the caller, and a checked routehost run (most of
# the end-to-end tests' time) takes a sixth to a third less CPU than with
# the default thirty. Everything is still checked; raise it by hand when a
# report needs the deeper stack.
SAN_ENV      := ASAN_OPTIONS=detect_leaks=1:malloc_context_size=5 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
SHELL        := /bin/bash
# Sources built with a precompiled header; these let ccache cache them.
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
# Paths are hashed relative to the checkout, so another clone or worktree of
# the same sources hits the cache its sibling filled.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1

ifeq ($(CONFIG),plain)
BUILD_DIR    := $(PLAIN_DIR)
CONFIGURE    := cmake -S . -B $(PLAIN_DIR) $(CMAKE_COMMON) $(PLAIN_FLAGS)
TEST_ENV     :=
DEPS         := deps
else ifeq ($(CONFIG),san)
BUILD_DIR    := $(SAN_DIR)
CONFIGURE    := CC=clang CXX=clang++ cmake -S . -B $(SAN_DIR) $(CMAKE_COMMON) $(SAN_FLAGS)
TEST_ENV     := $(SAN_ENV)
DEPS         := deps-fuzz
else
$(error CONFIG is plain or san, not $(CONFIG))
endif

.PHONY: all build configure test demo asan fuzz clean deps deps-fuzz

all: build

deps:
	@tools/install-deps.sh

deps-fuzz:
	@tools/install-deps.sh --fuzz

build: $(DEPS)
	$(CONFIGURE) $(PCH_ARG)
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	$(TEST_ENV) ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Runs every example script through the headless host in check mode; each
# example writes into $(OUT_DIR)/<example>. A script listed in
# tests/e2e/knownBreaches.txt (a fault being mended) may fail its check.
demo:
	@$(MAKE) --no-print-directory build CONFIG=plain
	@set -eo pipefail; host=$(PLAIN_DIR)/bin/routehost; ran=0; \
	for s in examples/*/*.script; do \
	  [ -e "$$s" ] || continue; \
	  ex=$$(basename $$(dirname $$s)); mkdir -p $(OUT_DIR)/$$ex; \
	  echo "== $$s"; \
	  if ! $$host $$s --check --root $(CURDIR) --out $(OUT_DIR)/$$ex | tee $(OUT_DIR)/$$ex/$$(basename $$s .script).log; then \
	    known=$$(grep -F "$$ex/$$(basename $$s)	" tests/e2e/knownBreaches.txt | cut -f3); \
	    [ -n "$$known" ] || exit 1; \
	    echo "   known breach, not mended yet: $$known"; \
	  fi; \
	  ran=$$((ran + 1)); \
	done; \
	if [ $$ran -eq 0 ]; then echo "no example scripts under examples/"; \
	else echo "ran $$ran example script(s); outputs and event logs are in $(abspath $(OUT_DIR))/<example>/"; fi

# The tests of the sanitizer build (what `make test CONFIG=san` runs).
asan:
	@$(MAKE) --no-print-directory test CONFIG=san

# libFuzzer targets (clang), each run for FUZZ_SECONDS from its seed corpus
# (the route-step fuzzer, whose inputs play whole sequences of host steps,
# for twice that), side by side: the targets share no state, and the stage
# then takes the longest target's time, not the sum of all of them.
# Built in the sanitizer build (after `make test CONFIG=san` only the fuzz
# mains are left to link). New inputs go to a scratch corpus in the build
# folder, not into the tree.
fuzz: deps-fuzz
	@if [ ! -f $(SAN_DIR)/build.ninja ]; then $(MAKE) --no-print-directory CONFIG=san configure; fi
	cmake --build $(SAN_DIR) -j $(JOBS) --target qml_fuzz
	@set -e; pids=; names=; for f in $(SAN_DIR)/bin/fuzz_*; do \
	  [ -x "$$f" ] || continue; t=$$(basename $$f); \
	  mkdir -p $(SAN_DIR)/corpus/$$t; \
	  secs=$(FUZZ_SECONDS); tmo=10; \
	  if [ $$t = fuzz_route_steps ]; then secs=$$(( $(FUZZ_SECONDS) * 2 )); tmo=300; fi; \
	  echo "== $$t for $$secs s (log: $(SAN_DIR)/$$t.log)"; \
	  $$f -max_total_time=$$secs -timeout=$$tmo -rss_limit_mb=4096 -print_final_stats=1 \
	      -artifact_prefix=$(SAN_DIR)/$$t- $(SAN_DIR)/corpus/$$t fuzz/corpus/$$t > $(SAN_DIR)/$$t.log 2>&1 & \
	  pids="$$pids $$!"; names="$$names $$t"; \
	done; \
	failed=; set -- $$names; for p in $$pids; do t=$$1; shift; \
	  if wait $$p; then \
	    echo "== $$t:"; grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added|stat::peak_rss_mb)' $(SAN_DIR)/$$t.log; \
	  else \
	    tail -n 80 $(SAN_DIR)/$$t.log; echo "$$t failed; the input is $(SAN_DIR)/$$t-*"; failed="$$failed $$t"; \
	  fi; \
	done; \
	if [ -n "$$failed" ]; then echo "fuzz targets that failed:$$failed"; exit 1; fi

configure: $(DEPS)
	$(CONFIGURE) $(PCH_ARG)

clean:
	rm -rf $(PLAIN_DIR) $(SAN_DIR) $(OUT_DIR)
