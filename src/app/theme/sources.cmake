# Files of src/app/theme, relative to src/app.
