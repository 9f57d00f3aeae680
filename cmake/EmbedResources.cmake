# quorvel_embed_resources(TARGET NAME FILE [NAME FILE ...]): compiles the files into TARGET, where
# ResourceData() looks them up by NAME. On Windows the .rc script does this instead.

function(quorvel_embed_resources target)
    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_resources.cpp)
    set(arguments "")
    set(files "")
    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs name file)
        get_filename_component(file ${file} ABSOLUTE)
        list(APPEND arguments ${name}=${file})
        list(APPEND files ${file})
    endwhile()
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${CMAKE_COMMAND} -DOUTPUT=${output} "-DRESOURCES=${arguments}"
                -P ${PROJECT_SOURCE_DIR}/cmake/WriteResources.cmake
        DEPENDS ${files} ${PROJECT_SOURCE_DIR}/cmake/WriteResources.cmake
        COMMENT "Embedding resources in ${target}"
        VERBATIM)
    target_sources(${target} PRIVATE ${output})
endfunction()
