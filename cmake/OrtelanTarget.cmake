# Settings every target of our own shares: C++20, our include root, and warnings as errors.
# Third-party code never goes through this function, so its warnings cannot break the build.
function(ortelan_defaults target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# A static library of one layer of src/, visible to the layers above it under "layer/unit.h".
function(ortelan_library target)
    add_library(${target} STATIC ${ARGN})
    ortelan_defaults(${target})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# One GoogleTest executable per layer; every test case becomes a ctest entry with the layer as
# its label, so `ctest -L engine` runs one layer.
function(ortelan_test target label)
    add_executable(${target} ${ARGN})
    ortelan_defaults(${target})
    target_link_libraries(${target} PRIVATE GTest::gtest_main GTest::gmock)
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    # GCC 12 at -O3 reads a string concatenation that starts with a literal (u"|" + text) as an
    # overlapping copy (GCC bug 105329, a false positive in its own headers). Tests build strings
    # that way all the time, so there the check is off; our program code keeps it.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    target_compile_definitions(${target} PRIVATE
        ORTELAN_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
    gtest_discover_tests(${target} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60)
endfunction()
