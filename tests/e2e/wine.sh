# The Wine prefix of one test, for the scripts that run the Windows build: sourced after lib.sh.
# The prefix belongs to an ordinary Wine user and is made for this run alone; at the end its
# wineserver (and nothing else of Wine) is stopped before lib.sh cleans up, since the wrappers
# that started Wine's processes end only once those are gone.

# wine_prefix WINE_TEST_ENV KEY: the prefix's tool and key (wine_test_env, wine_key), and its
# teardown at exit. Nothing is made yet.
wine_prefix() {
    wine_test_env=$1
    wine_key=$2
    trap end_wine EXIT
}

end_wine() {
    "$wine_test_env" teardown "$wine_key" >/dev/null 2>&1 || true
    cleanup
}

# wine_setup: makes the prefix and sets files, a folder that both the tests and the Wine user
# reach; on failure it says why and the test ends. Sets wine_setup_log, the tool's report.
wine_setup() {
    wine_setup_log=$("$wine_test_env" setup "$wine_key" 2>&1) ||
        { echo "the Wine prefix could not be made: $wine_setup_log" >&2; exit 1; }
    files=$("$wine_test_env" files "$wine_key")
}

# windows_path PATH: the path as the Windows program sees it; Wine's drive Z: is the root of the
# file system.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
