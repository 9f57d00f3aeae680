# quorvel_embed_resources(TARGET NAME FILE [NAME FILE ...]): compiles the files into TARGET, where
# ResourceData() looks them up by NAME. On Windows the .rc script does this instead.
#
# quorvel_write_resource_module(OUTPUT NAME FILE [NAME FILE ...]): a rule that writes the files
# into OUTPUT, a translated resource module in the same container format.

function(quorvel_resource_arguments out_arguments out_files)
    set(arguments "")
    set(files "")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs name file)
        get_filename_component(file ${file} ABSOLUTE)
        list(APPEND arguments ${name}=${file})
        list(APPEND files ${file})
    endwhile()
    set(${out_arguments} ${arguments} PARENT_SCOPE)
    set(${out_files} ${files} PARENT_SCOPE)
endfunction()

function(quorvel_write_resource_module output)
    quorvel_resource_arguments(arguments files ${ARGN})
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DRESOURCES=${arguments}"
                -P ${PROJECT_SOURCE_DIR}/cmake/WriteResources.cmake
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/WriteResources.cmake
        COMMENT "Writing the resources of ${output}"
        VERBATIM)
endfunction()

function(quorvel_embed_resources target)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    quorvel_write_resource_module(${output} ${ARGN})
    target_sources(${target} PRIVATE ${output})
    # It hands its bytes to the resources' POSIX backend, and sees only that one of its headers.
    set_source_files_properties(${output} TARGET_DIRECTORY ${target} PROPERTIES
        INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/platform/posix)
endfunction()
