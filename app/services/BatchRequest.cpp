/*
 * Builds the GET request together with the record describing it.
 */
#include "app/services/BatchRequest.h"

// Members initialise in declaration order, so Get reads url_text before url, declared last, takes
// it over.
BatchRequest::BatchRequest(std::string url_text, std::string save_path)
    : request(engine::WebRequest::Get(url_text)), save(std::move(save_path)), url(std::move(url_text)) {}
