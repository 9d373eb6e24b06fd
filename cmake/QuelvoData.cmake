# The files the program reads beside its executable: the language files, those of the
# added commands and the help document, and the sample patterns in a folder of their
# own. Kept in lists so that installing can name the same files.
set(QUELVO_DATA_FILES
  ${PROJECT_SOURCE_DIR}/data/QuelvoJp.llm
  ${PROJECT_SOURCE_DIR}/data/QuelvoEn.llm
  ${PROJECT_SOURCE_DIR}/data/QuelvoJpMore.llm
  ${PROJECT_SOURCE_DIR}/data/QuelvoEnMore.llm
  ${PROJECT_SOURCE_DIR}/data/Quelvo.htm)
file(GLOB QUELVO_SAMPLE_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/samples/*.rle)
set(QUELVO_SAMPLE_DIR samples)

# Copies those files beside the target's executable in the build tree, before the
# target is built and again whenever one of them changes. A stamp per target, so
# that two executables in one folder do not both claim the copies as their outputs.
function(quelvo_runtime_data target)
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}_data.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUELVO_DATA_FILES} $<TARGET_FILE_DIR:${target}>
    COMMAND ${CMAKE_COMMAND} -E make_directory $<TARGET_FILE_DIR:${target}>/${QUELVO_SAMPLE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${QUELVO_SAMPLE_FILES}
      $<TARGET_FILE_DIR:${target}>/${QUELVO_SAMPLE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${QUELVO_DATA_FILES} ${QUELVO_SAMPLE_FILES}
    COMMENT "Copying the language files, the help document and the samples beside ${target}"
    VERBATIM)
  add_custom_target(${target}_data DEPENDS ${stamp})
  add_dependencies(${target} ${target}_data)
endfunction()
