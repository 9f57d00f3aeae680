# The settings every target of the project shares, applied target by target.

if(NOT WIN32)
    include(CheckPIESupported)
    # Lets POSITION_INDEPENDENT_CODE ask for -pie when an executable is linked, not only -fPIE.
    check_pie_supported(LANGUAGES CXX)
endif()

set(QUORVEL_SANITIZE "" CACHE STRING "Sanitizers to build with, as -fsanitize= takes them (e.g. address,undefined)")
option(QUORVEL_WERROR "Treat compiler warnings as errors" OFF)
option(QUORVEL_FUZZ "Build only the layout fuzzer and what it needs (clang's libFuzzer)" OFF)

# Debian's hardening: a smashed stack, an overrun of a buffer of known size and a format string
# from outside abort or fail the build instead of running on; relocations become read-only before
# main(), and the executable is loaded at a random address.
function(quorvel_harden target)
    if(WIN32)
        return()
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(${target} PRIVATE
        -fstack-protector-strong -fstack-clash-protection -Wformat -Werror=format-security)
    if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
        target_compile_options(${target} PRIVATE -fcf-protection)
    endif()
    # glibc's checked functions need the optimiser to know the buffer sizes, and they would hide
    # overruns from the sanitizers, which check more closely.
    if(NOT QUORVEL_SANITIZE)
        target_compile_options(${target} PRIVATE
            $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
    endif()
endfunction()

# The Windows executables carry the compiler's run-time inside them (see the toolchain file), so
# what they do not use is dropped, and symbols are left out of all but debug builds.
function(quorvel_trim_for_windows target)
    if(NOT WIN32)
        return()
    endif()
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_options(${target} PRIVATE -Wl,--gc-sections $<$<NOT:$<CONFIG:Debug>>:-s>)
    endif()
endfunction()

# The same bytes from the same commit wherever it is checked out: the debug information, the build
# id that covers it and __FILE__ name the source and build folders by their place in the tree, not
# by the clone's path, and a Windows executable's header carries no link time. A build folder
# inside the source tree is reached through the source folder's map.
function(quorvel_reproducible target)
    target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_SOURCE_DIR}=.)
    file(RELATIVE_PATH inside ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    if(inside MATCHES "^\\.\\.")
        target_compile_options(${target} PRIVATE -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)
    endif()
    quorvel_link_without_time(${target})
endfunction()

function(quorvel_link_without_time target)
    get_target_property(type ${target} TYPE)
    if(WIN32 AND type MATCHES "^(EXECUTABLE|MODULE_LIBRARY|SHARED_LIBRARY)$")
        target_link_options(${target} PRIVATE -Wl,--no-insert-timestamp)
    endif()
endfunction()

function(quorvel_target target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    set_target_properties(${target} PROPERTIES CXX_EXTENSIONS OFF)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion)
    if(QUORVEL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(QUORVEL_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=${QUORVEL_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
        target_link_options(${target} PRIVATE -fsanitize=${QUORVEL_SANITIZE})
    endif()
    if(QUORVEL_FUZZ)
        # Coverage for libFuzzer to steer by, in every library the fuzzer runs through.
        target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
    quorvel_harden(${target})
    quorvel_trim_for_windows(${target})
    quorvel_reproducible(${target})
endfunction()
