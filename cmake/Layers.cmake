# The library's layers, lowest first. `halvoran_layer(NAME FOLDER...)` makes an object library of the
# sources in src/FOLDER... whose include path holds only those folders and the folders of the layers
# declared before it (through links in the build tree), so a header of a higher layer is not found.
set(HALVORAN_LAYER_OBJECTS "")
set(_halvoran_visible_folders "")

function(_halvoran_layer_sources out)
  set(_sources "")
  foreach(_folder IN LISTS ARGN)
    file(GLOB_RECURSE _found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${_folder}/*.cpp)
    list(APPEND _sources ${_found})
  endforeach()
  if(HALVORAN_SOURCE_DIRS)
    set(_kept "")
    foreach(_src IN LISTS _sources)
      foreach(_dir IN LISTS HALVORAN_SOURCE_DIRS)
        if(_src MATCHES "^${PROJECT_SOURCE_DIR}/src/${_dir}/")
          list(APPEND _kept ${_src})
          break()
        endif()
      endforeach()
    endforeach()
    set(_sources ${_kept})
  endif()
  set(${out} ${_sources} PARENT_SCOPE)
endfunction()

macro(halvoran_layer name)
  foreach(_folder IN ITEMS ${ARGN})
    list(APPEND _halvoran_visible_folders ${_folder})
  endforeach()
  set(_root ${PROJECT_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${_root})
  foreach(_folder IN LISTS _halvoran_visible_folders)
    if(NOT EXISTS ${_root}/${_folder})
      file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${_folder} ${_root}/${_folder} SYMBOLIC)
    endif()
  endforeach()
  # The platform layer stands below the public API and sees none of include/; every other layer sees
  # all of it.
  if("${name}" STREQUAL "platform")
    set(HALVORAN_PUBLIC_ROOT_${name} "")
  else()
    set(HALVORAN_PUBLIC_ROOT_${name} ${PROJECT_SOURCE_DIR}/include)
  endif()
  _halvoran_layer_sources(_layer_sources ${ARGN})
  if(_layer_sources)
    add_library(halvoran_${name} OBJECT ${_layer_sources})
    target_include_directories(halvoran_${name} PRIVATE ${HALVORAN_PUBLIC_ROOT_${name}} ${_root})
    target_compile_definitions(halvoran_${name} PRIVATE ${HALVORAN_PRIVATE_DEFINITIONS})
    target_compile_options(halvoran_${name} PRIVATE ${HALVORAN_WARNINGS})
    target_link_libraries(halvoran_${name} PRIVATE ${HALVORAN_PRIVATE_LIBS})
    set_target_properties(halvoran_${name} PROPERTIES UNITY_BUILD ${HALVORAN_UNITY}
                                                      UNITY_BUILD_BATCH_SIZE ${HALVORAN_UNITY_BATCH})
    if(HALVORAN_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # g++ takes a file's own types for a header's once files are joined, and then warns about
      # members whose types are file-local; that is the point of the file-local types here.
      target_compile_options(halvoran_${name} PRIVATE -Wno-subobject-linkage)
    endif()
    list(APPEND HALVORAN_LAYER_OBJECTS $<TARGET_OBJECTS:halvoran_${name}>)
  endif()
endmacro()

# A test that compiles one line, `#include "HEADER"`, with the include path of LAYER: it must fail when
# the header belongs to a higher layer (EXPECT fail) and build when it belongs to the layer or below
# (EXPECT pass), which shows that the failing case fails for the layering alone.
function(halvoran_layer_probe layer header expect)
  string(MAKE_C_IDENTIFIER "${layer}_${header}" _id)
  set(_src ${PROJECT_BINARY_DIR}/layer_probes/${_id}.cpp)
  file(WRITE ${_src} "#include \"${header}\"\n")
  add_library(layer_probe_${_id} OBJECT EXCLUDE_FROM_ALL ${_src})
  target_include_directories(layer_probe_${_id} PRIVATE ${HALVORAN_PUBLIC_ROOT_${layer}}
                                                       ${PROJECT_BINARY_DIR}/layers/${layer})
  target_compile_definitions(layer_probe_${_id} PRIVATE ${HALVORAN_PRIVATE_DEFINITIONS})
  target_link_libraries(layer_probe_${_id} PRIVATE ${HALVORAN_PRIVATE_LIBS})
  add_test(NAME layering.${layer}.${expect}.${header}
           COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target layer_probe_${_id})
  set_tests_properties(layering.${layer}.${expect}.${header} PROPERTIES LABELS "unit;layering"
                       RUN_SERIAL TRUE)
  if(expect STREQUAL "fail")
    set_tests_properties(layering.${layer}.${expect}.${header} PROPERTIES WILL_FAIL TRUE)
  endif()
endfunction()
