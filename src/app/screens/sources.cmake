# Files of src/app/screens, relative to src/app.
