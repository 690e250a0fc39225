# Fuzz targets: tests/fuzz/<Name>Fuzz.cpp is the target <name> (LevelFileFuzz.cpp: level_file),
# with its seed inputs in tests/fuzz/corpus/<name>/ and the inputs that once broke it in
# tests/fuzz/crashers/<name>/.
# - The test run builds them all into one replay program and replays every corpus and
#   crasher file through its target (ctest: fuzz.<name>).
# - With -DRR_FUZZ=ON (clang, `make fuzz`) each target is a libFuzzer program fuzz_<name>,
#   all of them built by the target `fuzzers`.
option(RR_FUZZ "Build the fuzz targets as libFuzzer programs (clang)" OFF)
set(RR_FUZZ_DIR ${PROJECT_SOURCE_DIR}/tests/fuzz)
file(GLOB fuzz_target_srcs CONFIGURE_DEPENDS ${RR_FUZZ_DIR}/*Fuzz.cpp)
set(fuzz_support ${RR_FUZZ_DIR}/FuzzData.cpp)

function(rr_fuzz_name src out)
  get_filename_component(stem ${src} NAME_WE)
  string(REGEX REPLACE "Fuzz$" "" stem ${stem})
  string(REGEX REPLACE "([a-z0-9])([A-Z])" "\\1_\\2" stem ${stem})
  string(TOLOWER ${stem} stem)
  set(${out} ${stem} PARENT_SCOPE)
endfunction()

if(RR_FUZZ)
  add_custom_target(fuzzers)
  foreach(src IN LISTS fuzz_target_srcs)
    rr_fuzz_name(${src} name)
    add_executable(fuzz_${name} ${src} ${fuzz_support})
    target_include_directories(fuzz_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(fuzz_${name} PRIVATE RR_LIBFUZZER)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${name} PRIVATE rr_app)
    add_dependencies(fuzzers fuzz_${name})
  endforeach()
else()
  add_executable(fuzz_replay ${fuzz_target_srcs} ${fuzz_support} ${RR_FUZZ_DIR}/FuzzTarget.cpp ${RR_FUZZ_DIR}/ReplayMain.cpp)
  target_include_directories(fuzz_replay PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(fuzz_replay PRIVATE rr_app)
  foreach(src IN LISTS fuzz_target_srcs)
    rr_fuzz_name(${src} name)
    add_test(NAME fuzz.${name} COMMAND fuzz_replay ${name} ${RR_FUZZ_DIR}/corpus/${name} ${RR_FUZZ_DIR}/crashers/${name})
  endforeach()
endif()
