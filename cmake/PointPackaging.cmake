# Packages: filled in later.
