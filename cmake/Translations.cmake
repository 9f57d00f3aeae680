# quorvel_add_translations(TARGET): a translated resource module of TARGET for every language
# folder under resources/, built beside TARGET and installed where the program looks for it.
#
# A language folder is named by its language code as POSIX writes it (de, de_AT; on Windows the
# module's name takes the system's form, de-AT). It holds the translated window layouts
# (NAME.layout, the resource NAME in capitals) and the translated messages (strings.txt: one
# "Name=text" a line, by the names core/ gives them, "#" for a comment line), all in UTF-8.
# Adding a language is adding a folder; CMake finds it when it next configures.

include(GNUInstallDirs)

# Writes TEXT into FILE, leaving the file alone when it already holds it.
function(quorvel_write_if_different file text)
    file(WRITE ${file}.new "${text}")
    file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
    file(REMOVE ${file}.new)
endfunction()

# OUT: NAME FILE pairs for the resources of one language folder, its strings written one file
# each into DIR.
function(quorvel_language_resources out folder dir)
    set(pairs "")
    file(GLOB layouts ${folder}/*.layout)
    foreach(layout IN LISTS layouts)
        get_filename_component(name ${layout} NAME_WE)
        string(TOUPPER ${name} name)
        list(APPEND pairs ${name} ${layout})
    endforeach()

    set(strings ${folder}/strings.txt)
    if(EXISTS ${strings})
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${strings})
        file(READ ${strings} content)
        set(seen "")
        set(number 0)
        while(NOT content STREQUAL "")
            string(FIND "${content}" "\n" newline)
            if(newline EQUAL -1)
                set(line "${content}")
                set(content "")
            else()
                string(SUBSTRING "${content}" 0 ${newline} line)
                math(EXPR next "${newline} + 1")
                string(SUBSTRING "${content}" ${next} -1 content)
            endif()
            math(EXPR number "${number} + 1")
            string(REGEX REPLACE "\r$" "" line "${line}")
            if(line STREQUAL "" OR line MATCHES "^#")
                continue()
            endif()
            if(NOT line MATCHES "^([A-Za-z0-9_]+)=(.+)$")
                message(FATAL_ERROR "${strings}, line ${number}: expected Name=text")
            endif()
            set(name ${CMAKE_MATCH_1})
            set(text "${CMAKE_MATCH_2}")
            if(name IN_LIST seen)
                message(FATAL_ERROR "${strings}, line ${number}: ${name} is given twice")
            endif()
            list(APPEND seen ${name})
            quorvel_write_if_different(${dir}/${name}.txt "${text}")
            list(APPEND pairs ${name} ${dir}/${name}.txt)
        endwhile()
    endif()
    set(${out} ${pairs} PARENT_SCOPE)
endfunction()

# quorvel_add_resource_dll(TARGET FILE NAME FILE [NAME FILE ...]): TARGET builds FILE, a
# resource-only DLL that holds each file as the RCDATA resource NAME: no code, no entry point,
# loaded by the program as data.
function(quorvel_add_resource_dll target output)
    set(pairs ${ARGN})
    set(script "// Made by cmake/Translations.cmake; not to be edited.\n")
    # The resource compiler finds a file relative to the script's folder; named so, the files
    # leave the clone's path out of the script.
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    while(pairs)
        list(POP_FRONT pairs name file)
        get_filename_component(file ${file} ABSOLUTE)
        file(RELATIVE_PATH file ${CMAKE_CURRENT_BINARY_DIR} ${file})
        string(APPEND script "${name} RCDATA \"${file}\"\n")
    endwhile()
    quorvel_write_if_different(${rc} "${script}")
    get_filename_component(directory ${output} DIRECTORY)
    get_filename_component(name ${output} NAME_WLE)
    get_filename_component(suffix ${output} LAST_EXT)
    add_library(${target} MODULE ${rc})
    set_target_properties(${target} PROPERTIES
        OUTPUT_NAME ${name} PREFIX "" SUFFIX ${suffix} LINKER_LANGUAGE CXX LIBRARY_OUTPUT_DIRECTORY ${directory})
    target_link_options(${target} PRIVATE -nostdlib -Wl,-e,0 -s)
    quorvel_link_without_time(${target})
endfunction()

function(quorvel_add_translations target)
    file(GLOB entries LIST_DIRECTORIES true CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/*)
    foreach(folder IN LISTS entries)
        if(NOT IS_DIRECTORY ${folder})
            continue()
        endif()
        get_filename_component(code ${folder} NAME)
        set(dir ${CMAKE_CURRENT_BINARY_DIR}/translations/${code})
        file(MAKE_DIRECTORY ${dir})
        quorvel_language_resources(pairs ${folder} ${dir})

        if(WIN32)
            string(REPLACE "_" "-" code ${code})
            quorvel_add_resource_dll(${target}_${code} ${CMAKE_CURRENT_BINARY_DIR}/${target}.${code} ${pairs})
            set_property(GLOBAL APPEND PROPERTY QUORVEL_TRANSLATION_MODULES ${CMAKE_CURRENT_BINARY_DIR}/${target}.${code})
            add_dependencies(${target} ${target}_${code})
            # Beside the program, where it looks for them; the installer and the zip carry them there.
            install(TARGETS ${target}_${code} LIBRARY DESTINATION .)
        else()
            set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}.${code})
            quorvel_write_resource_module(${output} ${pairs})
            add_custom_target(${target}_${code} ALL DEPENDS ${output})
            install(FILES ${output} DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/${QUORVEL_PACKAGE})
        endif()
    endforeach()
endfunction()
