# The two commands of the README.
JOBS ?= $(shell nproc)

.PHONY: demo test bootstrap

bootstrap:
	@scripts/bootstrap

demo: bootstrap
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target qm
	build/release/apps/qm/qm demo

# The layering check reads the code model CMake writes when asked for it.
test: bootstrap
	mkdir -p build/test/.cmake/api/v1/query && touch build/test/.cmake/api/v1/query/codemodel-v2
	cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DQM_SANITIZE=ON -DQM_WARNINGS_AS_ERRORS=ON
	scripts/check_layering build/test
	cmake --build build/test -j $(JOBS)
	ctest --test-dir build/test --output-on-failure -j $(JOBS)
