# The version data reader, the generator of the program's version data, and the embedding of that
# data in an executable. Included from app/CMakeLists.txt before the window library.

# InfoDeVersion and the version functions it reads the executable file with.
add_library(k306_versioninfo STATIC
  ${CMAKE_CURRENT_LIST_DIR}/versioninfo.h ${CMAKE_CURRENT_LIST_DIR}/versioninfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Infodeversion.h ${CMAKE_CURRENT_LIST_DIR}/Infodeversion.cpp)
target_include_directories(k306_versioninfo PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(k306_versioninfo PUBLIC Qt6::Core)

# Host tool that turns resources/version/version.desc into the version data at build time.
add_executable(k306-versiongen ${PROJECT_SOURCE_DIR}/resources/version/versiongen.cpp)
target_include_directories(k306-versiongen PRIVATE ${PROJECT_SOURCE_DIR})

# k306_embed_version_data(target): generates the version data from the description and links it
# into `target` as the ELF section the version functions look for. No file goes beside the program.
function(k306_embed_version_data target)
  set(description ${PROJECT_SOURCE_DIR}/resources/version/version.desc)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_data.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND k306-versiongen ${description} ${source}
    DEPENDS k306-versiongen ${description}
    COMMENT "Generating the version data of ${target}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
