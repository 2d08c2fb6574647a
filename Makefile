# The two commands of the README.
JOBS ?= $(shell nproc)

.PHONY: demo test bootstrap bench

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

# The mail path against notmuch on generated maildirs of 1,000 and 10,000 mails (some minutes).
bench:
	@scripts/bootstrap --bench
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
	cmake --build build/release -j $(JOBS) --target mail_path_bench
	build/release/bench/mail_path_bench
