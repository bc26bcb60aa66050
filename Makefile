# Quillory: `make run` starts the desktop program, `make test` builds and tests everything.
# Every target that builds calls `setup` first, so a fresh Debian 12 machine needs nothing else.

SHELL := /bin/bash
.DEFAULT_GOAL := build
PRESET := default

.PHONY: setup build wasm web native run serve test bench fuzz install clean

# Where `make install` puts the desktop program (DESTDIR is honoured for packaging).
PREFIX ?= /usr/local

# The Node.js release scripts/setup installs when the system's is too old: first on the PATH of
# every recipe, script and test run from here, and absent (so passed over) when the system's serves.
pinned_node_bin := $(CURDIR)/build/tools/node/node_modules/.bin
export PATH := $(pinned_node_bin):$(subst $(pinned_node_bin):,,$(PATH))

# CMake records the node and npm its tests run: the ones on that PATH, given at every configure so
# that a change of Node.js reaches the recorded tests too.
node_cache_entries = -DQUILLORY_NODE="$$(command -v node)" -DNODE_EXECUTABLE="$$(command -v node)" \
  -DQUILLORY_NPM="$$(command -v npm)"

# ccache keys objects by paths relative to the clone and leaves the folder out of the key, so a
# clone elsewhere on this machine (CI's among them) reuses what an earlier build compiled.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := true

setup:
	scripts/setup

build: setup
	$(MAKE) --no-print-directory wasm web native

# The text engine compiled to WebAssembly; lands in build/wasm/ and is copied into dist/.
wasm:
	scripts/build-wasm

# The web UI; dist/ is what the desktop program packs and the service serves. Rebuilt only when
# its inputs changed, so an unchanged web UI costs no packing and linking either.
web: wasm
	scripts/build-web

native: web
	cmake --preset $(PRESET) $(node_cache_entries) >/dev/null
	cmake --build --preset $(PRESET)

run: build
	@if [ -x build/bin/quillory ]; then build/bin/quillory; \
	else echo "The desktop program is not built yet."; fi

# The service with the web UI: open http://127.0.0.1:8787/ in a browser. Accounts and documents
# stay in the user's data folder between runs.
serve: build
	build/bin/quillory-server --web-root dist \
	  --data-dir "$${XDG_DATA_HOME:-$$HOME/.local/share}/quillory-server"

# The static checks first, since they fail in seconds; then every test of every component, all
# registered with CTest.
test: lint build
	ctest --preset $(PRESET)

bench: build
	scripts/bench

fuzz: setup
	scripts/fuzz

# Formatting and static checks of the sources (scripts/lint lists them); builds nothing.
.PHONY: lint
lint: setup
	scripts/lint

# The desktop program with its .desktop file (for text/markdown), metadata and icons.
install: build
	cmake --install build --prefix "$(PREFIX)" --component desktop

clean:
	rm -rf build dist
