// Placeholder translation unit for an engine folder that holds no sources yet.
