# Files of src/app/models, relative to src/app.
