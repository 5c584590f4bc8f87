# Files of src/app/controllers, relative to src/app.
