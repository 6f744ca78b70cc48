# The fuzz targets, by name: fuzz/targets/<name>.cpp, seeded from
# fuzz/seeds/<name>/, with the dictionary fuzz/dict/<name>.dict when there is
# one; every input that ever failed is kept in fuzz/regressions/<name>/.
set(ORVANDO_FUZZ_TARGETS
  inf_description
  dealer_description
  journal
  version_file
  package_info
  server_answers
  zip_reader
  zip_extract
  map_unpack
  ini_store
  config_script
  path_checks
)
# Sources of Vantrel that targets run, built into the fuzz programs directly
# (Vantrel's library holds its screens; its zip extractor is in
# orvando_platform, under platform/selfupdate/).
set(ORVANDO_FUZZ_VANTREL_SOURCES
  ${PROJECT_SOURCE_DIR}/selfupdater/PackageCheck.cpp)
