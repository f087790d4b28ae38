# Windows backend tests (filled in below).
