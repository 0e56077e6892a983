# Tessarel -- `make run`, `make test` and `make bench`.

BUILD     ?= build
SAN_BUILD ?= build-sanitize
NOX_BUILD ?= build-no-x11
FUZZ_BUILD ?= build-fuzz
CONF_BUILD ?= build-configurations
FUZZ_SECONDS ?= 60
JOBS      ?= 2
CMAKE_CONFIGURE = cmake -S . -B

.PHONY: all configure build run test test-plain test-no-x11 test-configurations test-sanitize deps bench fuzz format clean

all: build

configure:
	@$(CMAKE_CONFIGURE) $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Builds the library and the one-bit ALU, nothing else, and runs it (in a
# window when a display is there; otherwise the probes print their changes).
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target 1-bit-ALU
	$(BUILD)/circuits/1-bit-ALU

# Installs what the tests need, builds everything and runs every test, then
# builds without the X window (the web view only) and runs the tests of what
# that changes, then builds the configurations without the web view, then
# the whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps test-plain test-no-x11 test-configurations test-sanitize

deps:
	@tools/install-deps

test-plain:
	@$(CMAKE_CONFIGURE) $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAREL_REQUIRE_TESTS=ON -DTESSAREL_SERVE=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# A library without the X window, as on a machine without libx11-dev: the
# tests labelled "variant" (tests/CMakeLists.txt) cover what differs.
test-no-x11:
	@$(CMAKE_CONFIGURE) $(NOX_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSAREL_X11=OFF -DTESSAREL_WEB=ON -DTESSAREL_SERVE=OFF -DTESSAREL_REQUIRE_TESTS=ON >/dev/null
	@cmake --build $(NOX_BUILD) -j $(JOBS)
	cd $(NOX_BUILD) && ctest --output-on-failure -j $(JOBS) -L variant

# The two configurations without the web view, with the X window and
# without it (test-plain and test-no-x11 test the two with it whole): each
# in a folder of its own under $(CONF_BUILD), unoptimised, as only whether it
# builds and runs matters here. The library and the one-bit ALU, which must
# pass its script with -X and refuse --web with status 2.
test-configurations:
	@set -e; for x11 in ON OFF; do \
	    dir=$(CONF_BUILD)/x11-$$x11-web-OFF; \
	    echo "== X11 $$x11, web view OFF: $$dir"; \
	    $(CMAKE_CONFIGURE) $$dir -DCMAKE_BUILD_TYPE= -DTESSAREL_X11=$$x11 -DTESSAREL_WEB=OFF \
	        -DTESSAREL_SERVE=OFF -DBUILD_TESTING=OFF >/dev/null; \
	    cmake --build $$dir -j $(JOBS) --target 1-bit-ALU; \
	    $$dir/circuits/1-bit-ALU -X --test=circuits/1-bit-ALU.test >$$dir/run.log 2>&1 || \
	        { cat $$dir/run.log; echo "the ALU's script failed in $$dir"; exit 1; }; \
	    status=0; $$dir/circuits/1-bit-ALU --web >$$dir/web.log 2>&1 || status=$$?; \
	    [ $$status = 2 ] || { cat $$dir/web.log; echo "--web in $$dir: status $$status, not 2"; exit 1; }; \
	done

test-sanitize:
	@$(CMAKE_CONFIGURE) $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTESSAREL_SANITIZE=ON -DTESSAREL_REQUIRE_TESTS=ON -DTESSAREL_SERVE=ON >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)
	cd $(SAN_BUILD) && ctest --output-on-failure -j $(JOBS)

# Builds the fuzz targets with clang's libFuzzer (tools/install-deps installs
# clang) and lets each explore for FUZZ_SECONDS; what they find stays in
# $(FUZZ_BUILD)/tests/fuzz. make test runs the same targets for seconds,
# without libFuzzer, as the tests fuzz.NAME.
fuzz:
	@tools/install-deps --fuzz
	@CC=clang CXX=clang++ $(CMAKE_CONFIGURE) $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	    -DTESSAREL_FUZZ=ON -DTESSAREL_REQUIRE_TESTS=ON -DTESSAREL_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz-script-reader fuzz-value-parser \
	    fuzz-vcd-layout fuzz-timing-record fuzz-memory-raw fuzz-memory-intel fuzz-memory-plain \
	    fuzz-layout-texts fuzz-page-messages
	cd $(FUZZ_BUILD) && ctest --output-on-failure -R '^fuzz\.'

# Times the ISCAS-85 benchmark with Tessarel and Icarus Verilog side by side
# (installing iverilog when it is missing) and writes bench/RESULTS.md.
# Options go in BENCH_ARGS, e.g. BENCH_ARGS="--circuit c432 --runs 1".
bench: build
	bench/run-bench.sh --build $(BUILD) $(BENCH_ARGS)

# Lays the C++ sources out as .clang-format says (the test programs keep
# their hand-laid tables); make test checks it.
# The list is NUL-separated: a student's file name may hold a space.
format:
	git ls-files -z 'include/*.h' 'src/*.h' 'src/*.cc' 'circuits/*.cc' \
	    'bench/*.h' 'bench/*.cc' 'examples/*.h' 'examples/*.cc' | xargs -0 clang-format -i

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(NOX_BUILD) $(CONF_BUILD)
