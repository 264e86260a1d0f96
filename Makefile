# Thin wrapper over CMake/CTest: make deps | build | check | sanitize | fuzz | demo | bench
BUILD   ?= build
SANITIZE_BUILD ?= build-sanitize
RELEASE_BUILD ?= build-release
JOBS    ?= $(shell nproc 2>/dev/null || echo 2)
# Tests side by side: two a core.  A test waits on its programs (a client
# starting, a window mapping, a file written, a time-out it checks) about
# as long as it computes, so one a core leaves the cores idle half the run.
TEST_JOBS ?= $(shell expr 2 \* $(JOBS))
HOMEDIR := $(CURDIR)/home

PACKAGES := libmotif-dev libglw1-mesa-dev libgl-dev libglu1-mesa-dev libgl1-mesa-dri \
            libxpm-dev libxdamage-dev libxtst-dev libtiff-dev libjpeg-dev libxmu-dev libxext-dev libxt-dev \
            xvfb xauth xdotool x11-apps imagemagick mesa-utils \
            xfonts-base xfonts-75dpi xfonts-100dpi \
            cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev ccache \
            ffmpeg ghostscript libtiff-tools \
            xpdf poppler-utils groff-base

# One compiler cache for every checkout of the user's, kept in the user's
# cache folder: a fresh clone and the sanitizer build take the objects an
# earlier build made.  The checkout's and the trees' own directories are left
# out of the cache's keys, so a clone anywhere finds them.
export CCACHE_DIR ?= $(or $(XDG_CACHE_HOME),$(HOME)/.cache)/quivane/ccache
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= 1
# Test programs precompile their common headers; the cache keys on the
# precompiled header's contents.
export CCACHE_SLOPPINESS ?= pch_defines,time_macros,include_file_mtime,include_file_ctime

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# The tests run side by side, two a core, each client drawing with Mesa's
# software rasteriser: two drawing threads a client instead of one a core.
# QTEST_SHARE, the tests side by side on a core, multiplies the CTest
# time-outs: a suite run beside others takes that many times longer.
TEST_ENV := LP_NUM_THREADS=2 \
            QTEST_SHARE=$(shell expr \( $(TEST_JOBS) + $(JOBS) - 1 \) / $(JOBS))

# The sanitizer run: leaks are not looked for; any other finding fails the test.
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
                UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

.PHONY: deps build check check-together sanitize sanitize-build fuzz demo bench clean ci-times gallery explore

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

check: build
	$(TEST_ENV) QUIVANE7_HOME=$(HOMEDIR) tests/support/with-xvfb.sh \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS) --timeout 600

# Only the end-to-end suites that run the client in the test process,
# together in eight shards shuffled under the commit's seed (orders across
# suites), as check runs them among the rest.
check-together: build
	$(TEST_ENV) QUIVANE7_HOME=$(HOMEDIR) tests/support/with-xvfb.sh \
	  ctest --test-dir $(BUILD) --output-on-failure -j $(TEST_JOBS) --timeout 900 -L together

$(SANITIZE_BUILD)/build.ninja:
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja -DQUIVANE_SANITIZE=ON

# The program built with AddressSanitizer and UndefinedBehaviorSanitizer, and
# the unit and end-to-end tests run on it; the widget tests and the
# end-to-end suites labelled "screen" run in check only.
sanitize-build: deps $(SANITIZE_BUILD)/build.ninja
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)

sanitize: sanitize-build
	$(TEST_ENV) $(SANITIZE_ENV) QUIVANE7_HOME=$(HOMEDIR) tests/support/with-xvfb.sh \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(TEST_JOBS) --timeout 900 -LE screen

# The fuzz harness on the sanitizer build (never part of check): damaged
# data files and series for the readers (FUZZ_RUNS of them), damaged
# full-backup archives restored into a client, server deaths at every cut
# point of a request exchange, hostile values for every command keyword.
# A fixed seed; a summary; fails on any crash, hang or sanitizer report.
# FUZZ_ARGS adds options (--skip archive, --cuts N, --commands N, --only RUN).
FUZZ_RUNS ?= 40000
FUZZ_SEED ?= 109
fuzz: sanitize-build
	$(TEST_ENV) $(SANITIZE_ENV) QUIVANE7_HOME=$(HOMEDIR) \
	  $(SANITIZE_BUILD)/quivane_fuzz --seed $(FUZZ_SEED) --runs $(FUZZ_RUNS) \
	  --jobs $(JOBS) --findings $(SANITIZE_BUILD)/fuzz-findings $(FUZZ_ARGS)

# The client on the demo's generated 262,144-node grid: on $DISPLAY for the user, else under a
# private Xvfb, ending with screenshots under $(BUILD)/demo.  Builds only
# what the demo runs: the client, the stand-in server, the command player
# and the grid generator, none of the test programs.
DEMO_TARGETS := quivane7 quivane7.server quivane_drive quivane_datasets
demo: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target $(DEMO_TARGETS)
	QUIVANE7_HOME=$(HOMEDIR) tests/support/demo.sh $(BUILD)

# Every window opened in the real main window at two screen sizes and
# captured, with an index page: $(BUILD)/gallery/gallery.html.  The same
# suites run in check, without writing the pictures.
gallery: build
	$(TEST_ENV) QUIVANE7_HOME=$(HOMEDIR) tools/gallery/gallery.sh $(BUILD)

# Random sessions of the real client walked from its own command tables and
# checked against the program itself, for MINUTES from SEED, in the set-up
# SETUP (plain: 1280x1024; small: 1024x768 with -smallscreen; mgd: the
# detached display); the report is $(BUILD)/explore/report-SEED.md, each
# finding shrunk beside it.  Never part of check.
SEED    ?= 1
MINUTES ?= 10
SETUP   ?= plain
explore: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target quivane_explore
	LP_NUM_THREADS=2 QUIVANE7_HOME=$(HOMEDIR) $(BUILD)/quivane_explore --seed $(SEED) \
	  --minutes $(MINUTES) --setup $(SETUP) --out $(BUILD)/explore

# Release build and timings on the large generated grids (never part of
# check), built in $(RELEASE_BUILD): a table, and $(BUILD)/bench/results.json.
bench: deps
	QUIVANE7_HOME=$(HOMEDIR) JOBS=$(JOBS) tools/bench/bench.sh $(RELEASE_BUILD) $(BUILD)/bench

# The phases of CI timed on a fresh clone of HEAD, and the slowest tests
# (CORES=0,1 for a two-core run); never part of check.
ci-times:
	CORES=$(CORES) tools/ci/ci_times.sh $(CI_TIMES_DIR)

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(RELEASE_BUILD)
