# Every header in src/ compiles on its own: one generated source per header (included twice, so a missing
# include guard shows too), built with only what the header's own layer offers. The sources are rewritten
# only when the list of headers changes, so an incremental build rechecks just the headers that changed.
function(citydrive_header_check layer_dir layer_target)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
    ${PROJECT_SOURCE_DIR}/src/${layer_dir}/*.h)
  set(srcs)
  foreach(header ${headers})
    set(src ${CMAKE_BINARY_DIR}/header_check/${header}.cpp)
    file(CONFIGURE OUTPUT ${src} CONTENT "#include \"${header}\"\n#include \"${header}\"\n")
    list(APPEND srcs ${src})
  endforeach()
  if(srcs)
    add_library(${layer_target}_headers OBJECT ${srcs})
    target_link_libraries(${layer_target}_headers PRIVATE ${layer_target})
  endif()
endfunction()
