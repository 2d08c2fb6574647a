#include "addin/sent_mail.h"

namespace addin {

void processSentMail(const std::shared_ptr<outlook::Application>&, const common::QMQuill&, const outlook::ItemPtr&,
                     bool&) {}

}  // namespace addin
